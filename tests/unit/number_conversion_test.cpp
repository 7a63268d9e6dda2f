// The settings file's text-to-number conversions: what they read, where they stop, and the
// words they fail with.
#include "core/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Positive single-precision infinity, the value the word cases expect; the negative cases flip its
// sign.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Maps a null error to "(none)", so success and failure compare as strings with EXPECT_EQ and a
// failure prints readable words instead of a null pointer.
std::string ErrorText(const char* error) { return error == nullptr ? "(none)" : error; }

// Returns the float's bit pattern, so comparing two results tells -0.0 from 0.0, which compare
// equal as floats.
uint32_t BitsOf(float value) {
  uint32_t bits;
  // memcpy reads the bytes without the aliasing trouble a pointer cast would have.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// --- Floats that read -----------------------------------------------------------------------

struct FloatCase {
  // The text handed to ConvertToFloat as it stands, with leading blanks and trailing characters
  // included.
  const char* text;
  float value;
};

class NumberConversionFloatReadsTest : public ::testing::TestWithParam<FloatCase> {};

// Each case must succeed and give exactly the expected bits, while any text after the number is
// allowed and ignored.
TEST_P(NumberConversionFloatReadsTest, ReadsTheNumberAtTheStart) {
  const Conversion<float> result = ConvertToFloat(GetParam().text);
  // The message quotes the text, so leading blanks and trailing characters show in a failure.
  EXPECT_EQ(ErrorText(result.error), "(none)") << '"' << GetParam().text << '"';
  // Bit for bit: the sign of a zero and the last bit of the single-precision value count.
  EXPECT_EQ(BitsOf(result.value), BitsOf(GetParam().value))
      << '"' << GetParam().text << "\" reads as " << result.value << " instead of "
      << GetParam().value;
}

// Worked rounding: 16777217 is 2^24 + 1, halfway between 16777216 and 16777218, and goes to
// 16777216. 16777219 lies halfway between 16777218 and 16777220 and goes to 16777220, so a tie
// goes to the value whose last bit is even. Leading zeros, as in "007", do not make a number
// octal.
INSTANTIATE_TEST_SUITE_P(
    Decimal, NumberConversionFloatReadsTest,
    ::testing::Values(FloatCase{"12.5", 12.5f}, FloatCase{"  12.5", 12.5f},
                      FloatCase{"\t\n\v\f\r 12.5", 12.5f}, FloatCase{"3.5px", 3.5f},
                      FloatCase{"12px", 12.0f}, FloatCase{"-2", -2.0f}, FloatCase{"+7", 7.0f},
                      FloatCase{"1e1", 10.0f}, FloatCase{"1E+2", 100.0f}, FloatCase{"25e-1", 2.5f},
                      FloatCase{".5", 0.5f}, FloatCase{"-.5", -0.5f}, FloatCase{"5.", 5.0f},
                      FloatCase{"0.1", 0.1f}, FloatCase{"-0", -0.0f}, FloatCase{"0", 0.0f},
                      FloatCase{"007", 7.0f},
                      // An exponent letter without digits is not part of the number.
                      FloatCase{"1e", 1.0f}, FloatCase{"1e+", 1.0f}, FloatCase{"1e-x", 1.0f},
                      FloatCase{"1.5.5", 1.5f}, FloatCase{"2 3", 2.0f},
                      // Rounded once, to the nearest single-precision value.
                      FloatCase{"16777217", 16777216.0f}, FloatCase{"16777219", 16777220.0f},
                      FloatCase{"3.4028235e38", std::numeric_limits<float>::max()},
                      FloatCase{"-3.4028235e38", -std::numeric_limits<float>::max()},
                      FloatCase{"1.17549435e-38", std::numeric_limits<float>::min()},
                      // A zero is never out of range, however small its exponent.
                      FloatCase{"0e-999", 0.0f}, FloatCase{"-0.000e-999", -0.0f},
                      FloatCase{"0e999", 0.0f}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, NumberConversionFloatReadsTest,
    ::testing::Values(FloatCase{"0x1p3", 8.0f}, FloatCase{"0X1P3", 8.0f}, FloatCase{"0x10", 16.0f},
                      FloatCase{"-0x10", -16.0f}, FloatCase{"0xA.8", 10.5f},
                      FloatCase{"0x.8", 0.5f}, FloatCase{"0x1.8p1", 3.0f},
                      FloatCase{"0x1p-2", 0.25f}, FloatCase{"0x1p", 1.0f}, FloatCase{"0x1pz", 1.0f},
                      FloatCase{"0xffp0", 255.0f},
                      // Without a hexadecimal digit after it, "0x" is the number 0 and an "x".
                      FloatCase{"0x", 0.0f}, FloatCase{"0xg", 0.0f}, FloatCase{"-0x", -0.0f},
                      FloatCase{"0x.p1", 0.0f}));

// The words ignore case. "infinit" reads as infinity through its first three letters only, and "
// infx" shows that blanks before the word and letters after it are allowed.
INSTANTIATE_TEST_SUITE_P(Words, NumberConversionFloatReadsTest,
                         ::testing::Values(FloatCase{"inf", kInf}, FloatCase{"INF", kInf},
                                           FloatCase{"-Inf", -kInf}, FloatCase{"+iNf", kInf},
                                           FloatCase{"infinity", kInf},
                                           FloatCase{"-INFINITY", -kInf},
                                           FloatCase{"InFiNiTy", kInf}, FloatCase{"infinit", kInf},
                                           FloatCase{"  infx", kInf}));

// A NaN cannot be compared by value, so each case records only the text and the expected sign bit.
struct NanCase {
  const char* text;
  bool negative;
};

class NumberConversionFloatNanTest : public ::testing::TestWithParam<NanCase> {};

// isnan checks the kind of result and signbit its sign, the two things a NaN can be tested for;
// "-nan" must keep its minus.
TEST_P(NumberConversionFloatNanTest, ReadsNotANumberWithItsSign) {
  SCOPED_TRACE(GetParam().text);
  const Conversion<float> result = ConvertToFloat(GetParam().text);
  EXPECT_EQ(ErrorText(result.error), "(none)");
  EXPECT_TRUE(std::isnan(result.value));
  EXPECT_EQ(std::signbit(result.value), GetParam().negative);
}

// "nan(123)" reads, and the extent cases below show that the part in parentheses is not consumed.
INSTANTIATE_TEST_SUITE_P(Words, NumberConversionFloatNanTest,
                         ::testing::Values(NanCase{"nan", false}, NanCase{"NaN", false},
                                           NanCase{"NAN", false}, NanCase{"+nAn", false},
                                           NanCase{"-nan", true}, NanCase{"nan(123)", false},
                                           NanCase{" \tnanx", false}));

// --- Floats that fail -----------------------------------------------------------------------

struct FailureCase {
  const char* text;
  const char* error;
};

class NumberConversionFloatFailsTest : public ::testing::TestWithParam<FailureCase> {};

// Only the error words are checked here; the extent tests below show that a failed conversion's
// end equals its start.
TEST_P(NumberConversionFloatFailsTest, FailsWithItsWords) {
  EXPECT_EQ(ErrorText(ConvertToFloat(GetParam().text).error), GetParam().error)
      << '"' << GetParam().text << '"';
}

// Invalid means there is no number at the start. That covers a lone sign or point, a second sign,
// a blank between sign and digits, an exponent with nothing before it, and a word cut short such
// as "in" or "na". Blanks alone, as in " \t", fail the same way as the empty string.
INSTANTIATE_TEST_SUITE_P(
    Invalid, NumberConversionFloatFailsTest,
    ::testing::Values(
        FailureCase{"", "invalid stof argument"}, FailureCase{" ", "invalid stof argument"},
        FailureCase{" \t", "invalid stof argument"}, FailureCase{"abc", "invalid stof argument"},
        FailureCase{"+", "invalid stof argument"}, FailureCase{"-", "invalid stof argument"},
        FailureCase{".", "invalid stof argument"}, FailureCase{"-.e1", "invalid stof argument"},
        FailureCase{"e5", "invalid stof argument"}, FailureCase{"+-1", "invalid stof argument"},
        FailureCase{"--1", "invalid stof argument"}, FailureCase{"- 1", "invalid stof argument"},
        FailureCase{"x1", "invalid stof argument"}, FailureCase{"in", "invalid stof argument"},
        FailureCase{"na", "invalid stof argument"}, FailureCase{"px12", "invalid stof argument"}));

// Range is judged on the single-precision result. "3.5e38" exceeds the largest float, about
// 3.4028235e38. "1e-40" is refused although it is above zero, because it lies under
// 1.17549435e-38, the smallest normal value. Hexadecimal exponents count too: 2^200 and 2^-200 are
// both out of range.
INSTANTIATE_TEST_SUITE_P(OutOfRange, NumberConversionFloatFailsTest,
                         ::testing::Values(FailureCase{"1e39", "stof argument out of range"},
                                           FailureCase{"-1e39", "stof argument out of range"},
                                           FailureCase{"3.5e38", "stof argument out of range"},
                                           FailureCase{"1e1000", "stof argument out of range"},
                                           FailureCase{"1e-50", "stof argument out of range"},
                                           FailureCase{"-1e-50", "stof argument out of range"},
                                           // Below the smallest normal single-precision value.
                                           FailureCase{"1e-40", "stof argument out of range"},
                                           FailureCase{"0x1p200", "stof argument out of range"},
                                           FailureCase{"0x1p-200", "stof argument out of range"}));

// --- Where the number ends -------------------------------------------------------------------

struct ExtentCase {
  const char* text;
  long used;  // characters read, blanks and sign included; 0 when the conversion fails
};

class NumberConversionFloatExtentTest : public ::testing::TestWithParam<ExtentCase> {};

// end points just past the last character read, so end minus text counts the characters consumed.
// For example, "  12.5px" gives 6: two blanks and the four characters of "12.5".
TEST_P(NumberConversionFloatExtentTest, EndsJustPastTheNumber) {
  const char* text = GetParam().text;
  EXPECT_EQ(ConvertToFloat(text).end - text, GetParam().used) << '"' << text << '"';
}

// An incomplete tail is not consumed: "1e+" stops after 1 character, "0x1p" after 3, and "0xg"
// after 1, the "0" alone. "-0x.8p-1z" uses 8, everything but the "z". "infinit" uses only "inf"
// and "nan(1)" only "nan". Both kinds of failure, invalid "abc" and out-of-range "1e39", leave end
// at the start.
INSTANTIATE_TEST_SUITE_P(Values, NumberConversionFloatExtentTest,
                         ::testing::Values(ExtentCase{"  12.5px", 6}, ExtentCase{"1e+", 1},
                                           ExtentCase{"5.e2x", 4}, ExtentCase{"0x1p", 3},
                                           ExtentCase{"-0x.8p-1z", 8}, ExtentCase{"0xg", 1},
                                           ExtentCase{"-infinity!", 9}, ExtentCase{"infinit", 3},
                                           ExtentCase{"nan(1)", 3}, ExtentCase{"abc", 0},
                                           ExtentCase{"1e39", 0}));

class NumberConversionIntExtentTest : public ::testing::TestWithParam<ExtentCase> {};

// The same measure applies to integers, where a point or any other non-digit ends the number.
TEST_P(NumberConversionIntExtentTest, EndsJustPastTheDigits) {
  const char* text = GetParam().text;
  EXPECT_EQ(ConvertToInt32(text).end - text, GetParam().used) << '"' << text << '"';
}

// " -42x" uses the blank, the sign and two digits. "2147483648", one past INT32_MAX, fails and so
// reports 0 characters.
INSTANTIATE_TEST_SUITE_P(Values, NumberConversionIntExtentTest,
                         ::testing::Values(ExtentCase{" -42x", 4}, ExtentCase{"12.9", 2},
                                           ExtentCase{"x", 0}, ExtentCase{"2147483648", 0}));

// --- Integers -------------------------------------------------------------------------------

struct IntCase {
  const char* text;
  int32_t value;
};

class NumberConversionIntReadsTest : public ::testing::TestWithParam<IntCase> {};

// Integers read decimal digits only, after optional blanks and one optional sign.
TEST_P(NumberConversionIntReadsTest, ReadsTheDecimalDigitsAtTheStart) {
  SCOPED_TRACE(GetParam().text);
  const Conversion<int32_t> result = ConvertToInt32(GetParam().text);
  EXPECT_EQ(ErrorText(result.error), "(none)");
  EXPECT_EQ(result.value, GetParam().value);
}

// Stopping at the first non-digit is why "12.9" gives 12, "1e3" gives 1 and "0x1F" gives 0, its
// leading "0". "010" is ten, not octal. The accepted range runs from -2147483648 to 2147483647
// inclusive.
INSTANTIATE_TEST_SUITE_P(Values, NumberConversionIntReadsTest,
                         ::testing::Values(IntCase{"255", 255}, IntCase{"+7", 7}, IntCase{"-7", -7},
                                           IntCase{"12.9", 12}, IntCase{"010", 10},
                                           IntCase{"0x1F", 0}, IntCase{"  -0", 0},
                                           IntCase{"\t\n\v\f\r42", 42}, IntCase{"42abc", 42},
                                           IntCase{"1e3", 1}, IntCase{"2147483647", INT32_MAX},
                                           IntCase{"-2147483648", INT32_MIN},
                                           // Leading zeros do not count toward the range.
                                           IntCase{"000000000000000000000042", 42},
                                           IntCase{"-000000000002147483648", INT32_MIN}));

class NumberConversionIntFailsTest : public ::testing::TestWithParam<FailureCase> {};

// The same "(none)" mapping makes an unexpected success show up as a mismatch against the expected
// words.
TEST_P(NumberConversionIntFailsTest, FailsWithItsWords) {
  EXPECT_EQ(ErrorText(ConvertToInt32(GetParam().text).error), GetParam().error)
      << '"' << GetParam().text << '"';
}

// ".5" has no digit before its point, so it is invalid rather than zero. 2^32, written
// "4294967296", is out of range rather than wrapping to 0, and one past either end of the range
// fails as out of range.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberConversionIntFailsTest,
    ::testing::Values(
        FailureCase{"", "invalid stoi argument"}, FailureCase{"   ", "invalid stoi argument"},
        FailureCase{"+", "invalid stoi argument"}, FailureCase{"-", "invalid stoi argument"},
        FailureCase{"- 1", "invalid stoi argument"}, FailureCase{"abc", "invalid stoi argument"},
        FailureCase{".5", "invalid stoi argument"},
        FailureCase{"2147483648", "stoi argument out of range"},
        FailureCase{"-2147483649", "stoi argument out of range"},
        FailureCase{"99999999999999999999", "stoi argument out of range"},
        FailureCase{"-99999999999999999999999999", "stoi argument out of range"},
        FailureCase{"4294967296", "stoi argument out of range"}));

}  // namespace
