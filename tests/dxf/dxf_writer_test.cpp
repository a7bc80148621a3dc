/*
 * Pins down the exact text of a DXF drawing, first number by number and then as a whole stream.
 * The format functions are compared with fixed strings and, over many random values, with
 * std::to_chars. The DxfStream tests write into a MemorySink and compare its lines, in which group
 * codes and values alternate. They also show that coordinates are written relative to the Origin
 * and that a value that is not finite stops an entity before its first line.
 */
#include "dxf/dxf_writer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.hpp"

namespace dxf {
namespace {

TEST(DxfFormat, ValueLayouts) {
  struct Case {
    std::string got;
    std::string want;
  };
  // Group codes take three columns, reals ten with four decimals, and extents six with one
  // decimal, all set to the right. A value that needs more room gets it: -1000.0 takes seven
  // columns as an extent.
  const std::vector<Case> cases{
      {format_group_code(8), "  8"},
      {format_group_code(66), " 66"},
      {format_real(12.5), "   12.5000"},
      {format_real(-250.0), " -250.0000"},
      {format_real(0.5), "    0.5000"},
      {format_real(0.0), "    0.0000"},
      {format_real(-9999.99994), "-9999.9999"},
      // too wide for ten columns: the field widens and the value is kept whole
      {format_real(123456.5), "123456.5000"},
      {format_real(-12345.25), "-12345.2500"},
      {format_extent(-25.0), " -25.0"},
      {format_extent(9999.94), "9999.9"},
      {format_extent(-1000.0), "-1000.0"},
      {format_extent(123456.0), "123456.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(DxfFormat, RoundsAsTheExactFormatterDoes) {
  // Values over many magnitudes, every seventh on or next to a tie of the fourth decimal.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // The exponent runs from -6 to 9. The cast to int comes before the subtraction, which would
    // wrap round in the generator's unsigned type.
    double v = unit(rng) * std::pow(10.0, static_cast<int>(rng() % 16) - 6);
    // Rounding to a multiple of 0.00005 lands on a tie or on an exact fourth decimal: 0.00016
    // becomes 0.00015, halfway between 0.0001 and 0.0002. nextafter then moves it by the smallest
    // possible step, up for odd i and down for even.
    if (i % 7 == 0) v = std::nextafter(std::round(v * 20000.0) / 20000.0, i % 2 ? 1e300 : -1e300);
    // The largest double needs 309 digits, a sign, a point and four decimals in fixed notation, so
    // 400 characters hold any value.
    std::array<char, 400> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 4)
            .ptr;
    std::string want(buffer.data(), end);
    if (want.size() < 10) want.insert(0, 10 - want.size(), ' ');
    // ASSERT stops at the first difference, where EXPECT could report up to 200000 of them.
    ASSERT_EQ(format_real(v), want) << v;
  }
}

TEST(DxfStream, WritesEveryEntityWithItsLayerAndTheOrigin) {
  MemorySink sink;
  const Origin origin{100.0, 10.0};
  DxfStream out(sink, origin);
  // The arguments give the maximum first, while the file has $EXTMIN first. The extents are
  // written as given, without subtracting the origin.
  out.header(60.0, 50.0, -25.0, -12.5);
  out.pline(0.1F);
  out.vertex(100.0, 10.0);  // the origin itself
  // Less the origin this is 112.5 - 100 = 12.5 and 7.5 - 10 = -2.5.
  out.vertex(112.5, 7.5);
  out.plend();
  out.pline(0.0F);  // an empty polyline is written as it comes
  out.plend();
  out.line(101.0, 11.0, 102.0, 9.0);
  // The position is taken relative to the origin, but height and angle are not. The 8 characters
  // of the text are padded with 72 blanks to 80.
  out.text(100.5, 10.5, 2.0, 45.0, "Ky = Sil");
  out.tail();

  const std::vector<std::string> want{"  0", "SECTION",    "  2", "HEADER",
                                      "  9", "$ACADVER",   "  1", "AC1006",
                                      "  9", "$EXTMIN",    " 10", " -25.0",
                                      " 20", " -12.5",     "  9", "$EXTMAX",
                                      " 10", "  60.0",     " 20", "  50.0",
                                      "  0", "ENDSEC",     "  0", "SECTION",
                                      "  2", "ENTITIES",   "  0", "POLYLINE",
                                      "  8", "0",          " 66", "     1",
                                      " 10", "    0.0000", " 20", "    0.0000",
                                      " 30", "    0.0000", " 40", "    0.1000",
                                      " 41", "    0.1000", "  0", "VERTEX",
                                      "  8", "0",          " 10", "    0.0000",
                                      " 20", "    0.0000", " 30", "    0.0000",
                                      "  0", "VERTEX",     "  8", "0",
                                      " 10", "   12.5000", " 20", "   -2.5000",
                                      " 30", "    0.0000", "  0", "SEQEND",
                                      "  8", "0",          "  0", "POLYLINE",
                                      "  8", "0",          " 66", "     1",
                                      " 10", "    0.0000", " 20", "    0.0000",
                                      " 30", "    0.0000", " 40", "    0.0000",
                                      " 41", "    0.0000", "  0", "SEQEND",
                                      "  8", "0",          "  0", "LINE",
                                      "  8", "O",          " 10", "    1.0000",
                                      " 20", "    1.0000", " 11", "    2.0000",
                                      " 21", "   -1.0000", "  0", "TEXT",
                                      "  8", "O",          " 10", "    0.5000",
                                      " 20", "    0.5000", " 40", "    2.0000",
                                      " 50", "   45.0000", "  1", "Ky = Sil" + std::string(72, ' '),
                                      "  0", "ENDSEC",     "  0", "EOF"};
  EXPECT_EQ(sink.lines, want);
}

TEST(DxfStream, LongTextIsKeptWhole) {
  MemorySink sink;
  const Origin origin;
  DxfStream out(sink, origin);
  // At 100 characters the text is past the padded length of 80, so it is neither filled up nor
  // cut.
  const std::string side(100, 'A');
  out.text(0, 0, 1, 0, side);
  EXPECT_EQ(sink.lines.back(), side);
}

TEST(DxfStream, ValueThatIsNotFiniteIsARunTimeError) {
  MemorySink sink;
  const Origin origin;
  DxfStream out(sink, origin);
  EXPECT_THROW(out.vertex(std::nan(""), 0.0), platform::RunTimeError);
  EXPECT_THROW(out.text(0.0, 0.0, 1.0, std::numeric_limits<double>::infinity(), "x"),
               platform::RunTimeError);
  // Nothing at all was written, although the infinite angle comes near the end of a TEXT entity:
  // the values are checked before the first pair goes out.
  EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
}  // namespace dxf
