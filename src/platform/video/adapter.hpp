#pragma once
// The PC that the front end draws on, held in memory: the video services of a CGA/EGA adapter
// with their text cells and pixel pages, a Hercules card with its ports and two graphics pages,
// the video interrupt vector through which every video call goes (so that a handler can be put
// in front of the adapter's own), the equipment byte, the keyboard queue and the speaker.
// Nothing here touches a terminal; the presenter shows this memory and the terminal feeds keys.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::video {

/// An index computed in int arithmetic (small, non-negative) as a container index.
constexpr std::size_t as_index(int i) {
  return static_cast<std::size_t>(i);
}

/// The registers of a video service call: AH holds the service number.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;

  [[nodiscard]] std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  [[nodiscard]] std::uint8_t al() const { return static_cast<std::uint8_t>(ax & 0xFF); }
  [[nodiscard]] std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
  [[nodiscard]] std::uint8_t bl() const { return static_cast<std::uint8_t>(bx & 0xFF); }
  [[nodiscard]] std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
  [[nodiscard]] std::uint8_t cl() const { return static_cast<std::uint8_t>(cx & 0xFF); }
  [[nodiscard]] std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
  [[nodiscard]] std::uint8_t dl() const { return static_cast<std::uint8_t>(dx & 0xFF); }
  void set_ah(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | (v << 8)); }
  void set_al(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | v); }
  void set_bh(std::uint8_t v) { bx = static_cast<std::uint16_t>((bx & 0x00FF) | (v << 8)); }
  void set_bl(std::uint8_t v) { bx = static_cast<std::uint16_t>((bx & 0xFF00) | v); }
  void set_ch(std::uint8_t v) { cx = static_cast<std::uint16_t>((cx & 0x00FF) | (v << 8)); }
  void set_cl(std::uint8_t v) { cx = static_cast<std::uint16_t>((cx & 0xFF00) | v); }
  void set_dh(std::uint8_t v) { dx = static_cast<std::uint16_t>((dx & 0x00FF) | (v << 8)); }
  void set_dl(std::uint8_t v) { dx = static_cast<std::uint16_t>((dx & 0xFF00) | v); }
};

/// A video service handler, as the video interrupt vector points to one.
class VideoHandler {
 public:
  virtual ~VideoHandler() = default;
  virtual void service(Registers& regs) = 0;
  /// The first four bytes of the handler's entry, as a program reads them through the vector.
  [[nodiscard]] virtual std::array<std::uint8_t, 4> entry_bytes() const = 0;
};

/// One text cell: a code page 437 character and its attribute (foreground + 16 x background,
/// + 128 for blinking).
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

/// The functions of the video service, by the number a caller puts in AH.
namespace video_function {
inline constexpr std::uint8_t set_mode = 0x00;
inline constexpr std::uint8_t cursor_shape = 0x01;
inline constexpr std::uint8_t set_cursor = 0x02;
inline constexpr std::uint8_t read_cursor = 0x03;
inline constexpr std::uint8_t light_pen = 0x04;
inline constexpr std::uint8_t select_page = 0x05;
inline constexpr std::uint8_t scroll_up = 0x06;
inline constexpr std::uint8_t scroll_down = 0x07;
inline constexpr std::uint8_t read_cell = 0x08;
inline constexpr std::uint8_t write_cell = 0x09;
inline constexpr std::uint8_t write_character = 0x0A;
inline constexpr std::uint8_t palette = 0x0B;
inline constexpr std::uint8_t write_pixel = 0x0C;
inline constexpr std::uint8_t read_pixel = 0x0D;
inline constexpr std::uint8_t teletype = 0x0E;
inline constexpr std::uint8_t video_state = 0x0F;
inline constexpr std::uint8_t ega_information = 0x12;
}  // namespace video_function

/// Geometry of a BIOS video mode.
struct ModeGeometry {
  bool text = true;
  int columns = 80;  ///< text columns
  int width = 0;     ///< pixels, graphics modes
  int height = 0;
  int colours = 0;
  int pages = 1;
  int cell_height = 8;  ///< pixel rows of a character cell in a graphics mode
};

/// The geometry of modes 0 to 7 and 0Dh to 10h; nullopt-like (columns 0) for modes it lacks.
ModeGeometry mode_geometry(int mode);

/// The pixels of a figure relative to the point it is drawn at, in the order they are written
/// (a pixel may come more than once), and the box that holds them.
struct PixelShape {
  struct Offset {
    int dx = 0, dy = 0;
  };
  std::vector<Offset> offsets;
  int left = 0, right = 0, top = 0, bottom = 0;  ///< extremes of dx and dy

  void add(int dx, int dy) {
    if (offsets.empty()) {
      left = right = dx;
      top = bottom = dy;
    }
    left = std::min(left, dx);
    right = std::max(right, dx);
    top = std::min(top, dy);
    bottom = std::max(bottom, dy);
    offsets.push_back({dx, dy});
  }
};

class HerculesCard;

/// The video services of the colour adapter (CGA, or EGA when present), the handler that the
/// video interrupt vector points to at start. Every write is bounded by the adapter's memory.
class BiosVideo final : public VideoHandler {
 public:
  static constexpr int kTextPages = 8;
  static constexpr int kRows = 25;
  static constexpr int kMaxColumns = 80;

  BiosVideo(HerculesCard& card, bool ega_present);

  void service(Registers& regs) override;
  [[nodiscard]] std::array<std::uint8_t, 4> entry_bytes() const override {
    return {0xFB, 0xFC, 0x55, 0x1E};
  }

  [[nodiscard]] int mode() const { return mode_; }
  [[nodiscard]] const ModeGeometry& geometry() const { return geometry_; }
  [[nodiscard]] int active_page() const { return active_page_; }
  [[nodiscard]] bool ega_present() const { return ega_present_; }
  [[nodiscard]] TextCell cell(int page, int row, int column) const;
  [[nodiscard]] std::uint8_t pixel(int page, int x, int y) const;
  /// The pixels of a graphics page, row by row; empty where there is no such page.
  [[nodiscard]] std::span<const std::uint8_t> pixel_page(int page) const;
  /// The write-pixel service (0Ch): colour bit 7 exclusive-ors; nothing outside the page.
  void write_pixel(int page, int x, int y, std::uint8_t colour);
  /// The write-pixel service for every pixel of `shape` drawn at (x, y), in the shape's order,
  /// each position taken to the 16 bits that the service's registers carry.
  void write_shape(int page, int x, int y, const PixelShape& shape, std::uint8_t colour);
  struct Cursor {
    int row = 0, column = 0;
  };
  [[nodiscard]] Cursor cursor(int page) const;
  [[nodiscard]] std::uint8_t cursor_start() const { return cursor_start_; }
  [[nodiscard]] std::uint8_t cursor_end() const { return cursor_end_; }
  /// Counts every change of the memory or the mode, so that a presenter can skip a still frame.
  [[nodiscard]] std::uint64_t generation() const { return generation_; }

 private:
  void set_mode(int mode);
  void scroll(Registers& regs, bool up);
  void write_character(int page, std::uint8_t character, std::uint8_t attribute, int count,
                       bool keep_attribute);
  void draw_glyph(int page, int row, int column, std::uint8_t character, std::uint8_t colour);
  [[nodiscard]] std::size_t pixel_index(int page, int x, int y) const;
  void teletype(std::uint8_t character, std::uint8_t colour);

  HerculesCard& card_;
  bool ega_present_;
  int mode_ = 3;
  ModeGeometry geometry_;
  int active_page_ = 0;
  std::array<Cursor, kTextPages> cursors_{};
  std::uint8_t cursor_start_ = 6, cursor_end_ = 7;
  std::vector<TextCell> text_;        // kTextPages pages of 25 x 80 cells
  std::vector<std::uint8_t> pixels_;  // pages x height x width colour values
  std::uint64_t generation_ = 0;
};

/// The Hercules monochrome graphics card: mode-control port 3B8h, CRT controller ports 3B4h
/// (index) and 3B5h (data), and 64 KB of memory holding the pages at B000h and B800h.
class HerculesCard {
 public:
  static constexpr std::size_t kPageBytes = 0x8000;
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 348;

  HerculesCard();
  void out(std::uint16_t port, std::uint8_t value);
  [[nodiscard]] std::uint8_t mode_control() const { return mode_control_; }
  [[nodiscard]] const std::array<std::uint8_t, 18>& crtc() const { return crtc_; }
  /// True while the card shows a graphics page (graphics bit and video enable set).
  [[nodiscard]] bool showing_graphics() const { return (mode_control_ & 0x0A) == 0x0A; }
  /// The page shown: 1 when bit 7 of the mode control is set.
  [[nodiscard]] int shown_page() const { return (mode_control_ & 0x80) != 0 ? 1 : 0; }

  /// Page memory by segment (B000h page 0, B800h page 1); other segments reach nothing.
  [[nodiscard]] std::uint8_t read(std::uint16_t segment, std::size_t offset) const;
  void write(std::uint16_t segment, std::size_t offset, std::uint8_t value);
  void fill(std::uint16_t segment, std::uint8_t value);
  /// Pixel (x, y) of a page, after the card's four-way interleave.
  [[nodiscard]] bool lit(int page, int x, int y) const;
  [[nodiscard]] static std::size_t pixel_offset(int x, int y) {
    return 0x2000U * static_cast<std::size_t>(y % 4) + 90U * static_cast<std::size_t>(y / 4) +
           static_cast<std::size_t>(x / 8);
  }
  [[nodiscard]] std::uint64_t generation() const { return generation_; }

 private:
  [[nodiscard]] static std::optional<std::size_t> base(std::uint16_t segment);
  std::vector<std::uint8_t> memory_;
  std::uint8_t mode_control_ = 0x28;
  std::uint8_t crtc_index_ = 0;
  std::array<std::uint8_t, 18> crtc_{};
  std::uint64_t generation_ = 0;
};

/// A key as the keyboard service hands it over: character code (0 for an extended key) and
/// scan code.
struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

class Adapter;

/// What stands behind the adapter in a real run: the terminal that fetches typed keys and shows
/// the screen. Tests leave it out and feed keys directly.
class AdapterHost {
 public:
  virtual ~AdapterHost() = default;
  /// Takes in what was typed and shows the screen when due; returns at once.
  virtual void poll(Adapter& adapter) = 0;
  /// Shows the screen and blocks, using no processor time, until a key is queued.
  virtual void wait_for_key(Adapter& adapter) = 0;
  /// Shows the screen now, whatever the pace, for a screen that no key will wait on.
  virtual void show(Adapter& /*adapter*/) {}
};

/// The machine in memory.
class Adapter {
 public:
  explicit Adapter(bool ega_present = true);
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  /// A video service call through the interrupt vector.
  void video(Registers& regs) { vector_->service(regs); }
  [[nodiscard]] VideoHandler& interrupt_vector() const { return *vector_; }
  /// DOS service 25h for the video interrupt. A null handler restores the adapter's own.
  void set_interrupt_vector(VideoHandler* handler) { vector_ = handler ? handler : &bios_; }

  [[nodiscard]] BiosVideo& bios() { return bios_; }
  [[nodiscard]] const BiosVideo& bios() const { return bios_; }
  [[nodiscard]] HerculesCard& hercules() { return card_; }
  [[nodiscard]] const HerculesCard& hercules() const { return card_; }

  /// The BIOS equipment byte at 0040h:0010h; bits 4 and 5 give the initial video mode.
  [[nodiscard]] std::uint8_t equipment() const { return equipment_; }
  void set_equipment(std::uint8_t value) { equipment_ = value; }

  // Keyboard services 01h and 00h.
  [[nodiscard]] bool key_available();
  /// Waits for a key. Without a host, an empty queue is the end of keyboard input: a
  /// run-time error, never a hang.
  KeyStroke read_key();
  /// Typing: the terminal (or a test) puts keys at the end of the queue. Nothing is dropped.
  void type(KeyStroke key) { keys_.push_back(key); }
  void type_text(std::string_view text);
  [[nodiscard]] std::size_t keys_waiting() const { return keys_.size(); }

  /// Speaker: each tone or click is counted; the presenter rings the terminal's bell for each.
  void sound() { ++sounds_; }
  [[nodiscard]] std::uint64_t sounds() const { return sounds_; }

  /// Shows the screen on the host now (see `AdapterHost::show`).
  void show() {
    if (host_ != nullptr) host_->show(*this);
  }

  void attach(AdapterHost* host) { host_ = host; }
  [[nodiscard]] AdapterHost* host() const { return host_; }

 private:
  HerculesCard card_;
  BiosVideo bios_;
  VideoHandler* vector_;
  std::uint8_t equipment_ = 0x20;
  std::deque<KeyStroke> keys_;
  std::uint64_t sounds_ = 0;
  AdapterHost* host_ = nullptr;
};

/// The PC keyboard's scan code for an ordinary character, 0 when it has none.
std::uint8_t scan_code_of(std::uint8_t character);

}  // namespace platform::video
