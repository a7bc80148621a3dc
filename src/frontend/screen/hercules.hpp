#pragma once
// The video services on a Hercules card, which has no BIOS support for its 720 x 348 graphics
// mode: a handler put in front of the adapter's own through the video interrupt vector. While
// its mode 6 is active it serves the text and pixel services itself, drawing characters from
// the 8 x 14 font in cells of 9 x 14 pixels; everything else goes on to the handler that was in
// place before.

#include <array>
#include <cstdint>

#include "platform/video/adapter.hpp"

namespace frontend::screen {

class HerculesEmulation final : public platform::video::VideoHandler {
 public:
  /// The first bytes of the handler's entry, by which the installed test knows it.
  static constexpr std::array<std::uint8_t, 4> kSignature = {0xFB, 0x80, 0xFC, 0x00};
  /// CRT controller registers 0 to 11: 45 character positions of 16 pixels (720 pixels),
  /// 87 rows of 4 scan lines (348 lines).
  static constexpr std::array<std::uint8_t, 12> kCrtc = {0x38, 0x2D, 0x30, 0x08, 0x5A, 0x00,
                                                         0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
  static constexpr std::uint16_t kPage0 = 0xB000;
  static constexpr std::uint16_t kPage1 = 0xB800;

  explicit HerculesEmulation(platform::video::HerculesCard& card) : card_(card) {}

  void service(platform::video::Registers& regs) override;
  [[nodiscard]] std::array<std::uint8_t, 4> entry_bytes() const override { return kSignature; }

  /// Called when the handler is put in the vector: `previous` receives what it passes on.
  void installed_over(platform::video::VideoHandler* previous) {
    previous_ = previous;
    emulated_mode_ = 7;
  }
  void set_emulated_mode(int mode) { emulated_mode_ = mode; }
  [[nodiscard]] platform::video::VideoHandler* previous() const { return previous_; }
  [[nodiscard]] int emulated_mode() const { return emulated_mode_; }

 private:
  enum class DrawingClass { inverse = 0, normal = 1, exclusive_or = 2 };
  struct Cursor {
    int row = 0, column = 0;
  };

  void pass_on(platform::video::Registers& regs);
  void enter_graphics();
  void name_page(int page);
  void write_character(std::uint8_t character, std::uint8_t attribute);
  void read_character(platform::video::Registers& regs);
  void scroll(const platform::video::Registers& regs, bool up);
  void write_pixel(std::uint16_t segment, int x, int y, std::uint8_t colour);
  [[nodiscard]] bool pixel_lit(std::uint16_t segment, int x, int y) const;
  void set_pixel(std::uint16_t segment, int x, int y, bool on);
  [[nodiscard]] std::uint16_t displayed_segment() const {
    return (mode_control_ & 0x80) != 0 ? kPage1 : kPage0;
  }

  platform::video::HerculesCard& card_;
  platform::video::VideoHandler* previous_ = nullptr;
  int emulated_mode_ = 7;
  std::uint16_t drawing_segment_ = kPage0;
  std::uint8_t mode_control_ = 0x0A;
  std::array<Cursor, 2> page_cursor_{};
  Cursor cursor_{};  // the working cursor: of the page last named
  DrawingClass drawing_ = DrawingClass::normal;
};

}  // namespace frontend::screen
