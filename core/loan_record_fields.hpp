// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of the loan record's fields: (kind, accessor names, use name, offset, type) and
// what the field holds. The accessors of LoanRecord and the field catalogue are both generated
// from it, so the two can never disagree. Offsets are in bytes from the start of the 13769-byte
// record. The accessors are named by what the field holds; the use name beside each is the
// field's name in the file, which often says nothing of it (`MOV:CATEGORY` is the term,
// `MOV:AUTHOR` the rate), so a formula written in those names can still be checked.
//
// Kinds: DEC(n,d) packed decimal; SHORT 16-bit and LONG 32-bit little-endian two's
// complement; BYTE unsigned 8-bit; STR(n) blank-padded text; DEC_ARRAY and SHORT_ARRAY hold
// one element per period 1 .. 1560.
#pragma once

// clang-format off
#define QUILLON_LOAN_RECORD_FIELDS(DEC, SHORT, LONG, BYTE, STR, DEC_ARRAY, SHORT_ARRAY)                                             \
    DEC(payment, setPayment, "MOV:PAYMENT", 0, 11, 2)                       /* regular payment per period, as last computed */      \
    DEC(pmi, setPmi, "MOV:PMI", 6, 11, 2)                                   /* monthly mortgage insurance (PMI) */                  \
    DEC(insurance, setInsurance, "MOV:INSURANCE", 12, 11, 2)                /* monthly insurance */                                 \
    DEC(taxes, setTaxes, "MOV:TAXES", 18, 11, 2)                            /* annual taxes */                                      \
    SHORT(biweek, setBiweek, "MOV:BIWEEK", 24)                              /* 1 for the cycle "Bi-Weekly: 1/2 monthly payment" */  \
    SHORT(bimonth, setBimonth, "MOV:BIMONTH", 26)                           /* 1 for the cycle "Bi-Monthly: 1/2 monthly payment" */ \
    STR(payCycle, setPayCycle, "MOV:PAYCYCLE", 28, 40)                      /* pay cycle, as chosen */                              \
    STR(compound, setCompound, "MOV:COMPOUND", 68, 30)                      /* compounding, as chosen (blank: monthly) */           \
    DEC_ARRAY(pmtArray, setPmtArray, "MOV:PMTARRAY", 98, 11, 2, 1560)       /* amount paid in each period */                        \
    SHORT_ARRAY(payoffArray, setPayoffArray, "MOV:PAYOFFARRAY", 9458, 1560) /* kept as it is, not used */                           \
    STR(title, setTitle, "MOV:TITLE", 12578, 150)                           /* name of the loan */                                  \
    BYTE(paymentChanged, setPaymentChanged, "MOV:PAYMENTCHANGED", 12728)    /* 1 once an edited payment schedule was saved */       \
    LONG(payoffPeriod, setPayoffPeriod, "MOV:PAYOFF", 12729)                /* number of the period with the final payment */       \
    STR(buyDate, setBuyDate, "MOV:BUYDATE", 12733, 20)                      /* kept as it is, not used */                           \
    DEC(buyPrice, setBuyPrice, "MOV:BUYPRICE", 12753, 7, 2)                 /* kept as it is, not used */                           \
    STR(givenTo, setGivenTo, "MOV:GIVENTO", 12757, 50)                      /* kept as it is, not used */                           \
    STR(dateGiven, setDateGiven, "MOV:DATEGIVEN", 12807, 20)                /* kept as it is, not used */                           \
    SHORT(termYears, setTermYears, "MOV:CATEGORY", 12827)                   /* term in years */                                     \
    DEC(annualRate, setAnnualRate, "MOV:AUTHOR", 12829, 15, 10)             /* annual interest rate in percent */                   \
    SHORT(compoundsPerYear, setCompoundsPerYear, "MOV:REVIEW", 12837)       /* compounding periods per year */                      \
    DEC(amount, setAmount, "MOV:LOCATION", 12839, 15, 2)                    /* loan amount */                                       \
    SHORT(paymentsPerYear, setPaymentsPerYear, "MOV:LENGTH", 12847)         /* payments per year */                                 \
    DEC(extraPayment, setExtraPayment, "MOV:EDITION", 12849, 7, 2)          /* extra payment added to every regular payment */      \
    LONG(firstPaymentDate, setFirstPaymentDate, "MOV:VALUE", 12853)         /* date number of the first payment (0: none) */        \
    LONG(todayIndex, setTodayIndex, "MOV:ISBN", 12857)                      /* index of today's balance in the schedule */          \
    STR(copyDate, setCopyDate, "MOV:COPYDATE", 12861, 50)                   /* kept as it is, not used */                           \
    STR(printDate, setPrintDate, "MOV:PRINTDATE", 12911, 50)                /* kept as it is, not used */                           \
    STR(custom1, setCustom1, "MOV:CUSTOM1", 12961, 50)                      /* kept as it is, not used */                           \
    STR(publisher, setPublisher, "MOV:PUBLISHER", 13011, 80)                /* kept as it is, not used */                           \
    STR(custom2, setCustom2, "MOV:CUSTOM2", 13091, 50)                      /* kept as it is, not used */                           \
    STR(condition, setCondition, "MOV:CONDITION", 13141, 80)                /* kept as it is, not used */                           \
    STR(rating, setRating, "MOV:RATING", 13221, 10)                         /* kept as it is, not used */                           \
    STR(lentTo, setLentTo, "MOV:LENTTO", 13231, 80)                         /* kept as it is, not used */                           \
    STR(dateLent, setDateLent, "MOV:DATELENT", 13311, 30)                   /* kept as it is, not used */                           \
    STR(graphicFile, setGraphicFile, "MOV:GRAPHICFILE", 13341, 120)         /* kept as it is, not used */                           \
    BYTE(deleted, setDeleted, "MOV:DELETED", 13461)                         /* 0 live; 1 pending, superseded or deleted */          \
    LONG(createdDate, setCreatedDate, "MOV:CREATEDDATE", 13462)             /* date number of creation */                           \
    LONG(createdTime, setCreatedTime, "MOV:CREATEDTIME", 13466)             /* time of creation */                                  \
    LONG(changedDate, setChangedDate, "MOV:CHANGEDDATE", 13470)             /* date number of the last change */                    \
    LONG(changedTime, setChangedTime, "MOV:CHANGEDTIME", 13474)             /* time of the last change */                           \
    STR(rateKey, setRateKey, "MOV:AUTHORKEY", 13478, 80)                    /* sort key: rate, then the name */                     \
    STR(star2Key, setStar2Key, "MOV:STAR2KEY", 13558, 80)                   /* kept as it is, not used */                           \
    STR(star3Key, setStar3Key, "MOV:STAR3KEY", 13638, 80)                   /* kept as it is, not used */                           \
    STR(titleKey, setTitleKey, "MOV:TITLEKEY", 13718, 50)                   /* sort key: name, then the rate */                     \
    BYTE(listByStars, setListByStars, "MOV:LISTBYSTARS", 13768)             /* kept as it is, not used */
// clang-format on
