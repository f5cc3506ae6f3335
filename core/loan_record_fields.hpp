// The one table of the loan record's fields: (kind, accessor names, use name, offset, type).
// The accessors of LoanRecord and the field catalogue are both generated from it, so the two
// can never disagree. Offsets are in bytes from the start of the 13769-byte record.
//
// Kinds: DEC(n,d) packed decimal; SHORT 16-bit and LONG 32-bit little-endian two's
// complement; BYTE unsigned 8-bit; STR(n) blank-padded text; DEC_ARRAY and SHORT_ARRAY hold
// one element per period 1 .. 1560.
#pragma once

// clang-format off
#define QUILLON_LOAN_RECORD_FIELDS(DEC, SHORT, LONG, BYTE, STR, DEC_ARRAY, SHORT_ARRAY)           \
    DEC(payment, setPayment, "MOV:PAYMENT", 0, 11, 2)                                             \
    DEC(pmi, setPmi, "MOV:PMI", 6, 11, 2)                                                         \
    DEC(insurance, setInsurance, "MOV:INSURANCE", 12, 11, 2)                                      \
    DEC(taxes, setTaxes, "MOV:TAXES", 18, 11, 2)                                                  \
    SHORT(biweek, setBiweek, "MOV:BIWEEK", 24)                                                    \
    SHORT(bimonth, setBimonth, "MOV:BIMONTH", 26)                                                 \
    STR(payCycle, setPayCycle, "MOV:PAYCYCLE", 28, 40)                                            \
    STR(compound, setCompound, "MOV:COMPOUND", 68, 30)                                            \
    DEC_ARRAY(pmtArray, setPmtArray, "MOV:PMTARRAY", 98, 11, 2, 1560)                             \
    SHORT_ARRAY(payoffArray, setPayoffArray, "MOV:PAYOFFARRAY", 9458, 1560)                       \
    STR(title, setTitle, "MOV:TITLE", 12578, 150)                                                 \
    BYTE(paymentChanged, setPaymentChanged, "MOV:PAYMENTCHANGED", 12728)                          \
    LONG(payoff, setPayoff, "MOV:PAYOFF", 12729)                                                  \
    STR(buyDate, setBuyDate, "MOV:BUYDATE", 12733, 20)                                            \
    DEC(buyPrice, setBuyPrice, "MOV:BUYPRICE", 12753, 7, 2)                                       \
    STR(givenTo, setGivenTo, "MOV:GIVENTO", 12757, 50)                                            \
    STR(dateGiven, setDateGiven, "MOV:DATEGIVEN", 12807, 20)                                      \
    SHORT(category, setCategory, "MOV:CATEGORY", 12827)                                           \
    DEC(author, setAuthor, "MOV:AUTHOR", 12829, 15, 10)                                           \
    SHORT(review, setReview, "MOV:REVIEW", 12837)                                                 \
    DEC(location, setLocation, "MOV:LOCATION", 12839, 15, 2)                                      \
    SHORT(length, setLength, "MOV:LENGTH", 12847)                                                 \
    DEC(edition, setEdition, "MOV:EDITION", 12849, 7, 2)                                          \
    LONG(value, setValue, "MOV:VALUE", 12853)                                                     \
    LONG(isbn, setIsbn, "MOV:ISBN", 12857)                                                        \
    STR(copyDate, setCopyDate, "MOV:COPYDATE", 12861, 50)                                         \
    STR(printDate, setPrintDate, "MOV:PRINTDATE", 12911, 50)                                      \
    STR(custom1, setCustom1, "MOV:CUSTOM1", 12961, 50)                                            \
    STR(publisher, setPublisher, "MOV:PUBLISHER", 13011, 80)                                      \
    STR(custom2, setCustom2, "MOV:CUSTOM2", 13091, 50)                                            \
    STR(condition, setCondition, "MOV:CONDITION", 13141, 80)                                      \
    STR(rating, setRating, "MOV:RATING", 13221, 10)                                               \
    STR(lentTo, setLentTo, "MOV:LENTTO", 13231, 80)                                               \
    STR(dateLent, setDateLent, "MOV:DATELENT", 13311, 30)                                         \
    STR(graphicFile, setGraphicFile, "MOV:GRAPHICFILE", 13341, 120)                               \
    BYTE(deleted, setDeleted, "MOV:DELETED", 13461)                                               \
    LONG(createdDate, setCreatedDate, "MOV:CREATEDDATE", 13462)                                   \
    LONG(createdTime, setCreatedTime, "MOV:CREATEDTIME", 13466)                                   \
    LONG(changedDate, setChangedDate, "MOV:CHANGEDDATE", 13470)                                   \
    LONG(changedTime, setChangedTime, "MOV:CHANGEDTIME", 13474)                                   \
    STR(authorKey, setAuthorKey, "MOV:AUTHORKEY", 13478, 80)                                      \
    STR(star2Key, setStar2Key, "MOV:STAR2KEY", 13558, 80)                                         \
    STR(star3Key, setStar3Key, "MOV:STAR3KEY", 13638, 80)                                         \
    STR(titleKey, setTitleKey, "MOV:TITLEKEY", 13718, 50)                                         \
    BYTE(listByStars, setListByStars, "MOV:LISTBYSTARS", 13768)
// clang-format on
