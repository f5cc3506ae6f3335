// SPDX-License-Identifier: GPL-3.0-or-later
// The unpacked payment table and its one packing.
#include "core/unpacked_payments.hpp"

#include <algorithm>

namespace quillon {

UnpackedPayments::UnpackedPayments(int last) : last_(std::clamp(last, 0, LoanRecord::kPeriods)) {}

UnpackedPayments UnpackedPayments::read(const LoanRecord& mov, int last) {
    UnpackedPayments payments(last);
    for (int k = 1; k <= payments.last_; ++k) {
        payments.units_[index(k)] = mov.pmtArrayUnits(k);
    }
    return payments;
}

UnpackedPayments UnpackedPayments::filled(int last, std::int64_t units) {
    UnpackedPayments payments(last);
    const auto count = static_cast<std::ptrdiff_t>(payments.last_);
    std::fill_n(payments.units_.begin(), count, units);
    std::fill_n(payments.written_.begin(), count, true);
    return payments;
}

void UnpackedPayments::writeInto(LoanRecord& mov) const {
    // Most written elements hold the regular payment or 0: each distinct run of equal values
    // is packed once and copied.
    LoanRecord::PackedPayment packed{};
    bool havePacked = false;
    std::int64_t packedUnits = 0;
    for (int k = 1; k <= last_; ++k) {
        if (!written_[index(k)]) {
            continue;
        }
        const std::int64_t value = units_[index(k)];
        if (!havePacked || value != packedUnits) {
            packed = LoanRecord::packPayment(value);
            packedUnits = value;
            havePacked = true;
        }
        mov.setPmtArrayPacked(k, packed);
    }
}

} // namespace quillon
