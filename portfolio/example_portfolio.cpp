// SPDX-License-Identifier: GPL-3.0-or-later
// The sample loans of the example portfolio.
#include "portfolio/example_portfolio.hpp"

#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"
#include "core/working_storage.hpp"
#include "portfolio/build_keys.hpp"
#include "store/record_store.hpp"

#include <memory>

namespace quillon {

namespace {

struct SampleLoan {
    const char* name;
    const char* amount;
    const char* rate;
    std::int16_t term;
    const char* payCycle;
    const char* compound;
    const char* extra;
    int firstMonth;
    int firstYear;
    const char* pmi;
    const char* taxes;
    const char* insurance;
    // The home's original value; "0" for none.
    const char* homeValue;
};

constexpr SampleLoan kSamples[] = {
    {"30-year fixed, 3 bedroom house", "320000", "6.75", 30, "Monthly", "Monthly", "0", 3, 2024,
     "110", "4200", "95", "0"},
    {"15-year fixed refinance", "210000", "5.875", 15, "Monthly", "Monthly", "0", 1, 2025, "0",
     "3600", "80", "0"},
    {"Bi-weekly plan with extra payments", "275000", "6.25", 30, "Bi-Weekly: 1/2 monthly payment",
     "Monthly", "100", 6, 2023, "0", "3900", "85", "0"},
    {"Weekly payments, small condo", "145000", "7.125", 20, "Weekly", "Same as Payment Cycle", "0",
     9, 2022, "45", "1800", "40", "0"},
    // The price the 10 % down was paid of: the loan starts at 90 % of the home's value.
    {"Starter home, 10% down", "405000", "6.99", 30, "Monthly", "Monthly", "50", 11, 2025, "185",
     "5100", "120", "450000"},
};

Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// The sample computed and keyed as a save leaves a loan.
void sampleLoan(const SampleLoan& sample, const Clock& clock, LoanRecord& mov,
                WorkingStorage& work) {
    mov.clear();
    mov.setTitle(sample.name);
    // Sample figures are chosen to fit their fields.
    (void)mov.setAmount(dec(sample.amount));
    (void)mov.setAnnualRate(dec(sample.rate));
    mov.setTermYears(sample.term);
    mov.setPayCycle(sample.payCycle);
    mov.setCompound(sample.compound);
    (void)mov.setExtraPayment(dec(sample.extra));
    mov.setFirstPaymentDate(date(sample.firstMonth, 1, sample.firstYear, clock));
    (void)mov.setPmi(dec(sample.pmi));
    (void)mov.setTaxes(dec(sample.taxes));
    (void)mov.setInsurance(dec(sample.insurance));
    findPayCycle(mov);
    findCompound(mov);
    work.oldPayoff = 0;
    (void)calculate(mov, work, clock);
    buildKeys(mov);
    mov.setCreatedDate(today(clock));
    mov.setCreatedTime(timeOfDay(clock));
    mov.setChanged(mov.created());
}

} // namespace

StoreStatus writeExamplePortfolio(const std::filesystem::path& path, const Clock& clock) {
    // Built in a new file and moved into place whole: a full disk leaves the earlier file (or
    // none), never a portfolio without its header or with some of the loans.
    return RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting,
                               [&clock](RecordStore& store) {
                                   auto mov = std::make_unique<LoanRecord>();
                                   mov->setCreatedDate(today(clock));
                                   mov->setCreatedTime(timeOfDay(clock));
                                   mov->setChanged(mov->created());
                                   if (StoreStatus header = store.add(*mov).status; !header.ok()) {
                                       return header;
                                   }
                                   auto work = std::make_unique<WorkingStorage>();
                                   StoreStatus status = store.begin();
                                   for (const SampleLoan& sample : kSamples) {
                                       if (!status.ok()) {
                                           break;
                                       }
                                       sampleLoan(sample, clock, *mov, *work);
                                       HomeValue homeValue;
                                       (void)homeValue.store(dec(sample.homeValue));
                                       status = store.add(*mov, homeValue).status;
                                   }
                                   return status.ok() ? store.commit() : status;
                               });
}

} // namespace quillon
