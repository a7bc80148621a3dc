#include "platform/video/presenter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/video/cp437.hpp"
#include "platform/video/font.hpp"

namespace platform::video {

// Where the pixels of a shown graphics page come from, and how its character cells lie.
struct Presenter::PixelSource {
  const Adapter* adapter = nullptr;
  bool hercules = false;
  int page = 0;
  int width = 0, height = 0;
  int cell_width = 8, cell_height = 8;
  int columns = 80;
  int colours = 16;
  std::span<const std::uint8_t> pixels;  ///< the adapter's page, row by row

  /// Braille dots: two columns of four, each dot standing for a block of the cell. The pixel
  /// columns of the left dots (as bits, column x at bit x), and the dot row of each pixel row.
  unsigned left_columns = 0;
  std::array<std::uint8_t, 14> dot_row{};

  void set_cell(int cell_w, int cell_h) {
    cell_width = cell_w;
    cell_height = cell_h;
    left_columns = 0;
    for (int x = 0; x < cell_w; ++x) {
      if (x * 2 / cell_w == 0) left_columns |= 1U << x;
    }
    for (int y = 0; y < cell_h; ++y) {
      dot_row[as_index(y)] = static_cast<std::uint8_t>(y * 4 / cell_h);
    }
  }

  /// Adapter colours 0-15 of `count` pixels of row y from column x0 on, 0 off the page: in
  /// `scratch`, or straight from the page where its values are the colours.
  const std::uint8_t* colours_of_row(int x0, int y, int count, std::uint8_t* scratch) const {
    if (hercules) {
      for (int i = 0; i < count; ++i) {
        scratch[i] = adapter->hercules().lit(page, x0 + i, y) ? 15 : 0;
      }
      return scratch;
    }
    const std::span<const std::uint8_t> row = pixel_row(y);
    if (colours == 16 && x0 >= 0 && static_cast<std::size_t>(x0 + count) <= row.size()) {
      return row.data() + x0;
    }
    for (int i = 0; i < count; ++i) {
      const int x = x0 + i;
      const std::uint8_t value =
          x >= 0 && static_cast<std::size_t>(x) < row.size() ? row[as_index(x)] : 0;
      scratch[i] = colour_of(value);
    }
    return scratch;
  }

  /// What the character cells of a text row hold: which are all colour 0 (the value 0 is
  /// colour 0 in every mode), and which hold the same values as `before`, a copy of the page as
  /// it was. The page is read row by row, as it lies in memory; where it cannot be read so (the
  /// Hercules card) every cell is reported as perhaps lit and changed.
  struct RowLook {
    std::array<bool, 80> blank{};
    std::array<bool, 80> same{};
  };
  [[nodiscard]] RowLook look_at_row(int text_row, std::span<const std::uint8_t> before) const {
    RowLook look;
    if (hercules || cell_width != 8 || columns * 8 > width || columns > 80) return look;
    const bool compare = before.size() == pixels.size();
    std::array<std::uint64_t, 80> lit{};
    std::array<std::uint64_t, 80> changed{};
    const int last = std::min(height, (text_row + 1) * cell_height);
    for (int y = text_row * cell_height; y < last; ++y) {
      const std::span<const std::uint8_t> row = pixel_row(y);
      if (row.empty()) return {};
      const std::uint8_t* const was = compare ? before.data() + as_index(y * width) : nullptr;
      for (int c = 0; c < columns; ++c) {
        std::uint64_t now = 0;
        std::memcpy(&now, row.data() + 8 * c, sizeof now);
        lit[as_index(c)] |= now;
        if (compare) {
          std::uint64_t then = 0;
          std::memcpy(&then, was + 8 * c, sizeof then);
          changed[as_index(c)] |= now ^ then;
        }
      }
    }
    for (int c = 0; c < columns; ++c) {
      look.blank[as_index(c)] = lit[as_index(c)] == 0;
      look.same[as_index(c)] = compare && changed[as_index(c)] == 0;
    }
    return look;
  }

  /// What the cells of the page are worked out from besides its pixels.
  [[nodiscard]] std::array<int, 6> layout() const {
    return {page, width, height, cell_height, columns, colours};
  }

 private:
  [[nodiscard]] std::span<const std::uint8_t> pixel_row(int y) const {
    if (y < 0 || as_index((y + 1) * width) > pixels.size()) return {};
    return pixels.subspan(as_index(y * width), as_index(width));
  }
  [[nodiscard]] std::uint8_t colour_of(std::uint8_t value) const {
    if (colours == 2) return value != 0 ? 15 : 0;
    if (colours == 4) {
      constexpr std::array<std::uint8_t, 4> kFour = {0, 3, 5, 15};
      return kFour[value & 3];
    }
    return value;
  }
};

namespace {

std::uint64_t hash_rows(const std::uint8_t* rows, int count) {
  std::uint64_t h = 1469598103934665603ULL;
  for (int i = 0; i < count; ++i) {
    h ^= rows[i];
    h *= 1099511628211ULL;
  }
  return h;
}

// Adapter colours in the order of the terminal's eight colours.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int value) {
  out += std::to_string(value);
}

void append_move(std::string& out, int row, int column) {
  out += "\x1b[";
  append_number(out, row + 1);
  out += ';';
  append_number(out, column + 1);
  out += 'H';
}

void append_pen(std::string& out, const ScreenCell& cell) {
  out += "\x1b[0;";
  const int fg = cell.foreground & 15;
  append_number(out, (fg >= 8 ? 90 : 30) + kAnsiOf[static_cast<std::size_t>(fg & 7)]);
  out += ';';
  append_number(out, 40 + kAnsiOf[static_cast<std::size_t>(cell.background & 7)]);
  if (cell.blink) out += ";5";
  out += 'm';
}

bool is_frame(char32_t c) {
  return c == U' ' || (c >= 0x2500 && c <= 0x257F);
}

}  // namespace

Presenter::Presenter() {
  for (int code = 1; code < 256; ++code) {
    // Codes without a shape are blanks on a graphics page, never a character.
    const auto& record = font_8x14()[static_cast<std::size_t>(code)];
    std::array<std::uint8_t, 14> rows{};
    bool shaped = false;
    for (int y = 0; y < 14; ++y) {
      rows[static_cast<std::size_t>(y)] = record.row(y);
      shaped = shaped || record.row(y) != 0;
    }
    if (!shaped) continue;
    glyphs_14_.emplace(hash_rows(rows.data(), 14), static_cast<std::uint8_t>(code));
    glyphs_8_.emplace(hash_rows(font_8x8()[static_cast<std::size_t>(code)].data(), 8),
                      static_cast<std::uint8_t>(code));
  }
}

std::optional<Presenter::PixelSource> Presenter::pixel_source(const Adapter& adapter) const {
  PixelSource s;
  s.adapter = &adapter;
  if (adapter.hercules().showing_graphics()) {
    s.hercules = true;
    s.page = adapter.hercules().shown_page();
    s.width = HerculesCard::kWidth;
    s.height = HerculesCard::kHeight;
    s.set_cell(9, 14);
    s.colours = 2;
    return s;
  }
  const ModeGeometry& g = adapter.bios().geometry();
  if (g.text) return std::nullopt;
  s.page = adapter.bios().active_page();
  s.width = g.width;
  s.height = g.height;
  s.set_cell(8, g.cell_height);
  s.columns = g.columns;
  s.colours = g.colours;
  s.pixels = adapter.bios().pixel_page(s.page);
  return s;
}

ScreenCell Presenter::graphics_cell(const PixelSource& s, int row, int column) const {
  const int x0 = column * s.cell_width;
  const int y0 = row * s.cell_height;
  std::array<std::uint8_t, 14> rows{};
  std::array<int, 16> counts{};
  constexpr std::array<std::uint8_t, 8> kDot = {0x01, 0x02, 0x04, 0x40, 0x08, 0x10, 0x20, 0x80};
  std::uint8_t dots = 0;
  std::array<std::uint8_t, 16> scratch{};
  const unsigned all_columns = (1U << s.cell_width) - 1;
  for (int y = 0; y < s.cell_height; ++y) {
    const std::uint8_t* const line = s.colours_of_row(x0, y0 + y, s.cell_width, scratch.data());
    // The lit pixels of the row as bits, gathered without a branch per pixel: a graph's pixels
    // follow no pattern that a branch could foresee.
    unsigned lit = 0;
    for (int x = 0; x < s.cell_width; ++x) lit |= static_cast<unsigned>(line[x] != 0) << x;
    if (lit == 0) continue;
    for (int x = 0; x < s.cell_width && x < 8; ++x) {
      rows[as_index(y)] |= static_cast<std::uint8_t>(((lit >> x) & 1U) << (7 - x));
    }
    const std::size_t dot_row = s.dot_row[as_index(y)];
    if ((lit & s.left_columns) != 0) dots |= kDot[dot_row];
    if ((lit & all_columns & ~s.left_columns) != 0) dots |= kDot[4 + dot_row];
    for (unsigned left = lit; left != 0; left &= left - 1) ++counts[line[std::countr_zero(left)]];
  }
  if (dots == 0) return {U' ', 7, 0, false};
  const auto colour =
      static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  // A cell that shows exactly one glyph of the font is that character.
  const auto& table = s.cell_height == 14 ? glyphs_14_ : glyphs_8_;
  const auto found = table.find(hash_rows(rows.data(), s.cell_height));
  if (found != table.end()) {
    bool exact = true;
    for (int y = 0; y < s.cell_height && exact; ++y) {
      const std::uint8_t expected = s.cell_height == 14
                                        ? font_8x14()[found->second].row(y)
                                        : font_8x8()[found->second][static_cast<std::size_t>(y)];
      exact = expected == rows[static_cast<std::size_t>(y)];
    }
    if (exact) return {cp437_to_unicode(found->second), colour, 0, false};
  }
  return {static_cast<char32_t>(0x2800 + dots), colour, 0, false};
}

ScreenImage Presenter::compose(const Adapter& adapter) const {
  ScreenImage image;
  const auto source = pixel_source(adapter);
  const BiosVideo& bios = adapter.bios();
  image.columns = source ? source->columns : bios.geometry().columns;
  image.cells.resize(as_index(ScreenImage::kRows * image.columns));
  const int rows_drawn =
      source ? std::min(ScreenImage::kRows,
                        (source->height + source->cell_height - 1) / source->cell_height)
             : ScreenImage::kRows;
  const bool mono = bios.mode() == 7;
  // Most of a graph is blank, and most of the rest is as it was at the last frame: those cells
  // keep the blank they were made with, or what they were then.
  const bool memo_fits = source && !source->hercules && memo_.layout == source->layout() &&
                         memo_.cells.size() == image.cells.size();
  const std::span<const std::uint8_t> before =
      memo_fits ? std::span<const std::uint8_t>(memo_.page) : std::span<const std::uint8_t>{};
  for (int row = 0; row < rows_drawn; ++row) {
    const PixelSource::RowLook look =
        source ? source->look_at_row(row, before) : PixelSource::RowLook{};
    for (int column = 0; column < image.columns; ++column) {
      const std::size_t at = as_index(row * image.columns + column);
      auto& cell = image.cells[at];
      if (source) {
        const bool known = column < 80;
        if (known && look.blank[as_index(column)]) continue;
        cell = known && look.same[as_index(column)] ? memo_.cells[at]
                                                    : graphics_cell(*source, row, column);
        continue;
      }
      const TextCell t = bios.cell(bios.active_page(), row, column);
      cell.character = cp437_to_unicode(t.character);
      if (mono) {
        const bool reverse = (t.attribute & 0x70) != 0 && (t.attribute & 7) == 0;
        const std::uint8_t bright = (t.attribute & 8) != 0 ? 15 : 7;
        cell.foreground = reverse ? 0 : ((t.attribute & 7) != 0 ? bright : 0);
        cell.background = reverse ? 7 : 0;
      } else {
        cell.foreground = t.attribute & 15;
        cell.background = (t.attribute >> 4) & 7;
      }
      cell.blink = (t.attribute & 0x80) != 0;
    }
  }
  if (source && !source->hercules) {
    memo_.layout = source->layout();
    memo_.page.assign(source->pixels.begin(), source->pixels.end());
    memo_.cells = image.cells;
  } else {
    memo_ = {};
  }
  if (!source) {
    const auto cursor = bios.cursor(bios.active_page());
    // Start line bit 5 set, or a start below the end, hides the cursor.
    const bool hidden = (bios.cursor_start() & 0x20) != 0 ||
                        (bios.cursor_start() & 0x1F) > (bios.cursor_end() & 0x1F);
    image.cursor_visible =
        !hidden && cursor.row < ScreenImage::kRows && cursor.column < image.columns;
    image.cursor_row = cursor.row;
    image.cursor_column = cursor.column;
  }
  return image;
}

bool Presenter::changed(const Adapter& adapter) const {
  return !valid_ || adapter.bios().generation() != bios_generation_ ||
         adapter.hercules().generation() != card_generation_ || adapter.sounds() != sounds_;
}

std::vector<int> Presenter::rows_to_show(const ScreenImage& image, int terminal_rows) {
  std::vector<int> rows;
  rows.reserve(ScreenImage::kRows);
  for (int r = 0; r < ScreenImage::kRows; ++r) rows.push_back(r);
  if (terminal_rows >= ScreenImage::kRows) return rows;
  // Fewer rows than the screen: leave out the rows with the least to read, frame lines and
  // blanks first, so that every field, prompt and message stays visible.
  auto content = [&](int r) {
    int n = 0;
    for (int c = 0; c < image.columns; ++c) {
      const char32_t ch = image.at(r, c).character;
      if (!is_frame(ch)) n += (ch >= 0x2800 && ch <= 0x28FF) ? 1 : 8;
    }
    return n;
  };
  const int drop = ScreenImage::kRows - std::max(terminal_rows, 1);
  std::vector<int> candidates;
  // Rows dropped before stay dropped while they still have nothing to read; then the last
  // row, the first, and the others from the bottom up.
  for (const int r : shown_rows_.empty() ? std::vector<int>{} : rows) {
    if (std::find(shown_rows_.begin(), shown_rows_.end(), r) == shown_rows_.end() &&
        content(r) == 0) {
      candidates.push_back(r);
    }
  }
  std::vector<int> order = {ScreenImage::kRows - 1, 0};
  for (int r = ScreenImage::kRows - 2; r > 0; --r) order.push_back(r);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return content(a) < content(b); });
  for (const int r : order) {
    if (std::find(candidates.begin(), candidates.end(), r) == candidates.end()) {
      candidates.push_back(r);
    }
  }
  candidates.resize(static_cast<std::size_t>(drop));
  std::erase_if(rows, [&](int r) {
    return std::find(candidates.begin(), candidates.end(), r) != candidates.end();
  });
  return rows;
}

std::string Presenter::render(const Adapter& adapter, TerminalSize size) {
  std::string out;
  if (size.rows != size_.rows || size.columns != size_.columns) valid_ = false;
  const auto source = pixel_source(adapter);
  // A page wider or taller than the window would be cut off as sixel; the dots show it whole.
  const bool fits =
      size.pixel_width <= 0 || size.pixel_height <= 0 ||
      (source && source->width <= size.pixel_width && source->height <= size.pixel_height);
  const bool sixel_now = sixel_ && source.has_value() && fits;
  if (sixel_now != sixel_shown_) valid_ = false;
  if (!valid_) {
    // A graphics page is black where the image does not reach, as on the card, whatever
    // the terminal's own background is.
    out += sixel_now ? "\x1b[0;40m\x1b[2J\x1b[0m" : "\x1b[0m\x1b[2J";
    size_ = size;
    shown_.assign(as_index(std::max(size.rows, 0) * std::max(size.columns, 0)),
                  ScreenCell{U'\0', 255, 255, false});
    shown_rows_.clear();
    cursor_row_ = cursor_column_ = -1;
  }
  const bool redraw = !valid_;
  valid_ = true;
  bios_generation_ = adapter.bios().generation();
  card_generation_ = adapter.hercules().generation();
  sixel_shown_ = sixel_now;

  if (sixel_now) {
    if (cursor_shown_ || redraw) out += "\x1b[?25l";
    cursor_shown_ = false;
    out += render_sixel(adapter, *source);
  } else {
    const ScreenImage image = compose(adapter);
    const std::vector<int> rows = rows_to_show(image, size.rows);
    shown_rows_ = rows;
    const int columns = std::min(size.columns, image.columns);
    std::optional<ScreenCell> pen;
    int at_row = -1, at_column = -1;
    for (int t = 0; t < static_cast<int>(rows.size()) && t < size.rows; ++t) {
      for (int c = 0; c < columns; ++c) {
        const ScreenCell& want = image.at(rows[static_cast<std::size_t>(t)], c);
        auto& have = shown_[as_index(t * size.columns + c)];
        if (have == want) continue;
        if (at_row != t || at_column != c) append_move(out, t, c);
        const ScreenCell look{U' ', want.foreground, want.background, want.blink};
        if (!pen || !(*pen == look)) {
          append_pen(out, want);
          pen = look;
        }
        append_utf8(out, want.character);
        have = want;
        at_row = t;
        at_column = c + 1;
      }
    }
    // The cursor, on the terminal row that shows its screen row.
    const auto place = std::find(rows.begin(), rows.end(), image.cursor_row);
    const bool visible =
        image.cursor_visible && place != rows.end() && image.cursor_column < size.columns;
    if (visible) {
      const int t = static_cast<int>(place - rows.begin());
      if (t != at_row || image.cursor_column != at_column || t != cursor_row_ ||
          image.cursor_column != cursor_column_) {
        append_move(out, t, image.cursor_column);
      }
      cursor_row_ = t;
      cursor_column_ = image.cursor_column;
    }
    if (visible != cursor_shown_ || redraw) out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = visible;
  }
  // Tone and click: the terminal's bell, once for each since the last frame (at most three).
  const std::uint64_t bells = std::min<std::uint64_t>(adapter.sounds() - sounds_, 3);
  out.append(static_cast<std::size_t>(bells), '\a');
  sounds_ = adapter.sounds();
  return out;
}

std::string Presenter::render_sixel(const Adapter& /*adapter*/, const PixelSource& s) {
  // The whole page, pixel for pixel, at the top left: six pixel rows per band, one pass per
  // colour, runs compressed.
  constexpr std::array<std::array<int, 3>, 16> kRgb = {{{0, 0, 0},
                                                        {0, 0, 67},
                                                        {0, 67, 0},
                                                        {0, 67, 67},
                                                        {67, 0, 0},
                                                        {67, 0, 67},
                                                        {67, 33, 0},
                                                        {67, 67, 67},
                                                        {33, 33, 33},
                                                        {33, 33, 100},
                                                        {33, 100, 33},
                                                        {33, 100, 100},
                                                        {100, 33, 33},
                                                        {100, 33, 100},
                                                        {100, 100, 33},
                                                        {100, 100, 100}}};
  std::string out = "\x1b[H\x1bP0;1;0q\"1;1;";
  append_number(out, s.width);
  out += ';';
  append_number(out, s.height);
  for (int c = 0; c < 16; ++c) {
    out += '#';
    append_number(out, c);
    out += ";2;";
    append_number(out, kRgb[static_cast<std::size_t>(c)][0]);
    out += ';';
    append_number(out, kRgb[static_cast<std::size_t>(c)][1]);
    out += ';';
    append_number(out, kRgb[static_cast<std::size_t>(c)][2]);
  }
  std::vector<std::uint8_t> band(static_cast<std::size_t>(s.width) * 6);
  for (int y0 = 0; y0 < s.height; y0 += 6) {
    std::array<bool, 16> present{};
    for (int dy = 0; dy < 6; ++dy) {
      std::uint8_t* const line = band.data() + as_index(dy * s.width);
      if (y0 + dy < s.height) {
        const std::uint8_t* const colours = s.colours_of_row(0, y0 + dy, s.width, line);
        if (colours != line) std::copy_n(colours, s.width, line);
      } else {
        std::fill_n(line, s.width, std::uint8_t{0});
      }
      for (int x = 0; x < s.width; ++x) present[line[as_index(x)]] = true;
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!present[static_cast<std::size_t>(c)]) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      append_number(out, c);
      int x = 0;
      while (x < s.width) {
        auto sixel_at = [&](int column) {
          int bits = 0;
          for (int dy = 0; dy < 6; ++dy) {
            if (band[as_index(dy * s.width + column)] == c) bits |= 1 << dy;
          }
          return static_cast<char>(63 + bits);
        };
        const char ch = sixel_at(x);
        int run = 1;
        while (x + run < s.width && sixel_at(x + run) == ch) ++run;
        if (run >= 4) {
          out += '!';
          append_number(out, run);
          out += ch;
        } else {
          out.append(static_cast<std::size_t>(run), ch);
        }
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace platform::video
