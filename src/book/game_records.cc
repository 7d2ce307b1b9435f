// The recorded won games of the book, cells in play order, first mover first.
// Odd lengths were won by the first mover, even lengths by the second.
#include <array>
#include <string_view>

#include "book/game_book.h"

namespace noughts {

namespace {

// clang-format off
constexpr std::array<std::string_view, 155> kGameRecords = {
    "ECBHAIFG", "GEFDIHC", "GEFAIHC", "GEFHBIACD", "AEFBHCGID",  // 1-5
    "AEFGCIB", "IEAGCFB", "GEFCDAIB", "AEFDCIB", "IEACGDH",  // 6-10
    "CEHAIFG", "CEHBIFG", "AEFIDGHC", "CEHGBAID", "FEBHCIA",  // 11-15
    "GABCDIEF", "HEFAICG", "CGFIHAED", "HEDFGIA", "GADHCEIB",  // 16-20
    "IHGDAEFB", "GDACBFIE", "HEFDABICG", "IEDFGHA", "HEABGID",  // 21-25
    "DEBFAGC", "ABGDCEHF", "ABCIFHEG", "GHICFBEA", "CDBAGEIF",  // 26-30
    "CBDGAHIE", "ACHDBEGF", "BEGHACD", "EDBHFGIA", "ECGDIHA",  // 31-35
    "FEHBICG", "EDBHAIC", "DEHCGIA", "DEBHAGC", "EDAICGB",  // 36-40
    "BEFDGAIHC", "ACBHDGIE", "GEBIACD", "IEDHBGCFA", "IEBHCFA",  // 41-45
    "CEDFHIAGB", "BEDIAGC", "CABGDIEH", "GBFICEHA", "DEICGHA",  // 46-50
    "ABFGDEHC", "CEGIADB", "ECGFIHA", "EIABDGF", "ECGBAID",  // 51-55
    "EBDFGCA", "EHIAFCD", "EFIAGHC", "DECBHAIFG", "EDIAGHC",  // 56-60
    "IADGHCEB", "IBFCAEGH", "IFHGAECD", "AIDGHCEF", "CHIFGEBD",  // 61-65
    "CFIBAEHD", "GDHIBEFA", "CHBAEGID", "GIHCFAEB", "ICFABGED",  // 66-70
    "CHABEGI", "HBFACIEGD", "DFAGBCIE", "ABDGHCEIF", "FCHABEGI",  // 71-75
    "DFEHAIG", "HFGICEAD", "BCDGEHF", "GDBAHIE", "FCABDGE",  // 76-80
    "HFIGEAB", "BICAEGH", "FCADBGEIH", "GAHIECB", "GDBHCEA",  // 81-85
    "BHFGICEAD", "BFGDEHC", "BGACEIH", "BADCEHF", "BDACEIH",  // 86-90
    "BFGHCEA", "FCAGEID", "FABGDEIC", "IAEBCGF", "FACIEGD",  // 91-95
    "BHFACIEG", "IBCFDHEGA", "ICHGEAB", "BHFAGIECD", "IFBHACE",  // 96-100
    "IHFCDEGB", "IHDCAGE", "IHDFAGE", "IHDBEFA", "IFBCGHAED",  // 101-105
    "FEGCDAHI", "IBCAF", "FEHCIG", "IHDBEGF", "CEBADI",  // 106-110
    "GBAED", "BEHAFI", "ECGDIFH", "EGDFAICH", "GICHE",  // 111-115
    "CEGAIFH", "AEHCGID", "AEHDFGCIB", "CGABDHIE", "BEFGCIA",  // 116-120
    "AHBCEIFG", "IFBACDGE", "AGHIDCEF", "DECIAGB", "DEHBGIA",  // 121-125
    "CADHGEIB", "IGCFHDEA", "AHGDCEB", "AIECFGD", "GCDABIEF",  // 126-130
    "CBFIGEHA", "IDFCBGEA", "GFHICEAD", "CGDABIEH", "IDHGAEFC",  // 131-135
    "BEIGCFA", "CIHGFAED", "GCFIHAEB", "IGDBAEHC", "GCBDAFIE",  // 136-140
    "GFIHCEBD", "CBAFIEHD", "ACFHIEGB", "IGHBEACD", "IDBCAEGF",  // 141-145
    "IHDGAECB", "GCHIFAEB", "CIFGHAED", "CGBADIEH", "BEIFDCGHA",  // 146-150
    "GHFADEIB", "AGDFEIHC", "CDFIHAGE", "GFDABIEC", "GFBACEID",  // 151-155
};
// clang-format on

}  // namespace

// The span points into a constant array of string literals, so it and its views stay valid for the
// whole run and callers own nothing. BuildGameBook walks it from front to back, so moving a record
// changes the order of the book's rows. The array's size is written out: a record added or removed
// must change 155 too, since a shorter list would still compile and leave empty views at the end.
// Cells alternate between the movers: in "ECBHAIFG" the first plays E, B, A, F and the second C,
// H, I, G, so the eighth and last cell is the second mover's, who won.
std::span<const std::string_view> GameRecords() {
  return kGameRecords;
}

}  // namespace noughts
