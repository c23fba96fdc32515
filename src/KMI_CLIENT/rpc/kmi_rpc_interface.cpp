/*
 * Defines the stub descriptor that every typed call in the library goes through: the interface
 * identity and version, the allocation and free routines, and the table of procedure descriptions
 * with its count. call hands the descriptor and the Procedure's value to NdrClientCallTable, so
 * each row's position must equal its enum value, as the row numbers show. Each row holds a
 * parameter-kind string for the arguments after the binding handle. Only rows 17 and 32 carry a
 * second string, defining the x counts those rows use; every other row leaves it null.
 */
#include "kmi_rpc_interface.h"

#include <iterator>

namespace kmi {
namespace {

// By procedure number. The counts x0 to x7 are products the client computes from two parameters.
constexpr RPC_PROCEDURE_KINDS kProcedures[] = {
    {"L<> L W(2) L W(4) L W(6) L W(8) L L W(11)", nullptr},                                                 // 0
    {"L", nullptr},                                                                                         // 1
    {"L H> L<> L W(4) L W(6)", nullptr},                                                                    // 2
    {"L", nullptr},                                                                                         // 3
    {"L L L>", nullptr},                                                                                    // 4
    {"L L L W>(3)", nullptr},                                                                               // 5
    {"L L L>", nullptr},                                                                                    // 6
    {"L L L W>(3)", nullptr},                                                                               // 7
    {"L L A(2) L A(4) L> L> L> L> L> L>", nullptr},                                                         // 8
    {"L L W(2) L W(4)", nullptr},                                                                           // 9
    {"L L W(2) L>", nullptr},                                                                               // 10
    {"L L L A(3) L A(5) L> L> L> L> L> L>", nullptr},                                                       // 11
    {"L L A(2) L A(4) L> L> L> L> L> L> L>", nullptr},                                                      // 12
    {"L L L L>", nullptr},                                                                                  // 13
    {"L L L L W>(4)", nullptr},                                                                             // 14
    {"L L L L> L>", nullptr},                                                                               // 15
    {"L L L A(3) L A(5) L> L> L> L> L> L> L>", nullptr},                                                    // 16
    {"L L L L L L L L L L A>(x0) A>(x1) A>(x2) A>(x3) W>(10)", "x0=9*7 x1=8*7 x2=9*7 x3=8*7"},              // 17
    {"L L L L>", nullptr},                                                                                  // 18
    {"L L L L W>(4)", nullptr},                                                                             // 19
    {"L L L A(3) L A(5) L> L> L> L> L> L>", nullptr},                                                       // 20
    {"L L L L", nullptr},                                                                                   // 21
    {"L L L L W(4)", nullptr},                                                                              // 22
    {"L L L A(3) A(3) A<>(3) L L A(7) A(7) W(8) A<>(7)", nullptr},                                          // 23
    {"L L L W(3)", nullptr},                                                                                // 24
    {"L L L W(3)", nullptr},                                                                                // 25
    {"L L L L A(4) L A(6) L> L> L> L> L> L>", nullptr},                                                     // 26
    {"L L L A(3) L A(5) L> L> L> L> L> L> L>", nullptr},                                                    // 27
    {"L L L W(3)", nullptr},                                                                                // 28
    {"L L", nullptr},                                                                                       // 29
    {"L L", nullptr},                                                                                       // 30
    {"L L L L L L A(6) L A(8) L L> L> L> L> L> L>", nullptr},                                               // 31
    {"L L L L L A(5) L A(7) L L A(x4) L W(12) L A(x5) A>(x6) A<>(x7)", "x4=10*9 x5=14*9 x6=10*9 x7=14*9"},  // 32
    {"L L L L>", nullptr},                                                                                  // 33
    {"L L L A(3) L A(5) L> L> L> L> L> L> L>", nullptr},                                                    // 34
    {"L L L L A>(4) L A>(6) L>", nullptr},                                                                  // 35
    {"L L", nullptr},                                                                                       // 36
    {"L L", nullptr},                                                                                       // 37
    {"L L L> L> L> L>", nullptr},                                                                           // 38
    {"L L W(2) L A(4) L A(6) L> L> L> L> L> L> L>", nullptr},                                               // 39
    {"L L W(2)", nullptr},                                                                                  // 40
    {"L L W(2) L L>", nullptr},                                                                             // 41
    {"L L", nullptr},                                                                                       // 42
    {"L L L B>(3) L>", nullptr},                                                                            // 43
    {"L", nullptr},                                                                                         // 44
    {"L L L A(3)", nullptr},                                                                                // 45
    {"L L L L A(4) A>(4) A>(4)", nullptr},                                                                  // 46
    {"L L L B(3) L>", nullptr},                                                                             // 47
    {"L L W(2)", nullptr},                                                                                  // 48
    {"L L W(2) L", nullptr},                                                                                // 49
    {"L L W(2)", nullptr},                                                                                  // 50
    {"L L L L L L L L L L L L A>(12) A>(11) A>(12) A>(11) W>(10)", nullptr},                                // 51
    {"L L L L L A(5) L A(7) L L L L A(10) L W(14) L A(11) A>(10) A<>(11)", nullptr},                        // 52
    {"L H<>", nullptr},                                                                                     // 53
    {"L L L L>", nullptr},                                                                                  // 54
    {"L L L L", nullptr},                                                                                   // 55
    {"L L L L>", nullptr},                                                                                  // 56
    {"L L L L L<> L A(6) L> L> L> L> L> L> L> L> L> L>", nullptr},                                          // 57
    {"L L L L L L L L L L L L L L L "                                                                       // 58
     "L L L L L L A>(9) A>(9) W>(6) A>(10) A>(10) T>(7) A>(11) P>(8) A>(12)",
     nullptr},
    {"L L L L L L A(6) A(6) L A(9) A(9) L W(12) A>(6) A<>(9)", nullptr},                                       // 59
    {"L L L L L L", nullptr},                                                                                  // 60
    {"L L L L L L W(6)", nullptr},                                                                             // 61
    {"L L L L L L L L", nullptr},                                                                              // 62
    {"L L L L L L L", nullptr},                                                                                // 63
    {"L L L L L L>", nullptr},                                                                                 // 64
    {"L L L L L L W>(6)", nullptr},                                                                            // 65
    {"L L L L L L> L> L>", nullptr},                                                                           // 66
    {"L L L L L L> L>", nullptr},                                                                              // 67
    {"L L> L L L L L L A(8)", nullptr},                                                                        // 68
    {"L L", nullptr},                                                                                          // 69
    {"L L L", nullptr},                                                                                        // 70
    {"L L L L>", nullptr},                                                                                     // 71
    {"L L L L> P> T> L>", nullptr},                                                                            // 72
    {"L L L L A>(4) L> L> L> L> L> L>", nullptr},                                                              // 73
    {"L L L L L L L L L L L L L A>(2) W>(6) A>(3) T>(7) P>(8)", nullptr},                                      // 74
    {"L L L L> L A(5) L> L> L> L> L> L> L> L> L> L>", nullptr},                                                // 75
    {"L L W(2) L W(4) L W(6) L W(8) L W<>(10) L<> L", nullptr},                                                // 76
    {"L", nullptr},                                                                                            // 77
    {"L", nullptr},                                                                                            // 78
    {"L L W(2) L W(4) L L<>", nullptr},                                                                        // 79
    {"L L", nullptr},                                                                                          // 80
    {"L L", nullptr},                                                                                          // 81
    {"L L", nullptr},                                                                                          // 82
    {"L L", nullptr},                                                                                          // 83
    {"L L", nullptr},                                                                                          // 84
    {"L L L L L L> L L A(8) L A(10) L A(12) L W(14) L A(16) L A(18) L> L> L> L> L> L> L> L> L> L>", nullptr},  // 85
};
// This ties the table to kProcedureCount (86): adding a Procedure value without a row, or a row
// without raising the count, stops the build, though it cannot catch a row out of order. Traced
// against the calls shown, the marks line up one for one. Row 8's marks take read_session_values's
// controller number, integer id count and array, text id count and array, and six answers. Row 2's
// seven marks take log_in's controller number, &record->context, &number and its two
// count-and-text pairs.
static_assert(std::size(kProcedures) == kProcedureCount);

}  // namespace

// In the calls traced here, a number in parentheses after a pointer mark gives the position,
// counting marks from one, of the L holding that buffer's count. In row 7, for example, W>(3) is
// the text buffer and mark 3 is the received.size() passed before it.
const MIDL_STUB_DESC kRpcInterface = {
    {{0x5fc39280, 0x4f9a, 0x11d1, {0xad, 0x4f, 0x08, 0x00, 0x2b, 0xe7, 0x29, 0xd4}}, {1, 0}},
    MIDL_user_allocate,
    MIDL_user_free,
    kProcedures,
    kProcedureCount,
};

}  // namespace kmi
