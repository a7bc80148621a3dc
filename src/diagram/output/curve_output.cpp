/*
 * Turns one traced curve into listing text, plot-file records and rows of the activity table.
 * `output` writes the activity rows first, leaves curves of fewer than two points at that, and
 * hands the others to `write_curve`. That method raises the curve count, cuts the curve into
 * pieces and uses each piece twice: its points go to the listing at once, while its two labels are
 * collected until the whole curve is written to the plot file. The count lives in the caller's
 * Limits, so it runs on from curve to curve and decides when the boiling curve follows.
 */
#include "diagram/output/curve_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"
#include "thermo/solutions/activity.hpp"

namespace diagram {
namespace {

using platform::FieldValue;
using thermo::single;

constexpr double hmin_factor = single(0.0125F);     // of YLEN, plot units
constexpr double hmax = single(0.35F);              // plot units
constexpr double hoff_factor = single(0.015F);      // of YLEN, plot units
constexpr double radian = single(0.017453294F);     // degrees to radians
constexpr double char_width = single(0.85714287F);  // of a character, in heights

/// SIGN(1, b): the sign of b, with 0 counted as positive.
double sign_of(double b) {
  return b < 0.0 ? -1.0 : 1.0;
}

// Column 1 stays blank, the place of the carriage control in Fortran listings, which leaves 125
// stars.
std::string stars_line() {
  std::string line(126, '*');
  line.front() = ' ';
  return line;
}

}  // namespace

// Cuts the text at its first "=" by 1-based columns and skips the one column after it, which is
// taken to be a blank. For "A = B", p is 3 and the last nonblank column is 5, so e is 6, the left
// side is "A " and the right side, two characters from column 5, is "B ". Without an "=" the whole
// text becomes the left side, unpadded, and the right side is empty.
ReactionSides reaction_sides(std::string_view rxtext) {
  std::string text(rxtext);
  text.resize(std::max<std::size_t>(text.size(), 120), ' ');
  const auto equals = text.find('=');
  if (equals == std::string::npos) return {std::string(rxtext), {}};
  const int p = static_cast<int>(equals) + 1;  // 1-based column of "="
  int e = p;
  // The search starts at column 119, not 120, so that the character after the last one found still
  // lies inside the padded text. With nothing after the "=", it stops at the "=" itself, rlen
  // becomes 0 and the right side stays empty.
  for (int col = 119; col >= p; --col) {
    if (text[static_cast<std::size_t>(col - 1)] != ' ') {
      e = col + 1;
      break;
    }
  }
  ReactionSides sides;
  sides.left = text.substr(0, static_cast<std::size_t>(p - 1));
  const int rlen = e - p - 1;
  if (rlen > 0)
    sides.right = text.substr(static_cast<std::size_t>(p + 1), static_cast<std::size_t>(rlen));
  return sides;
}

// A pen-up point closes the piece before it and starts the next. With the codes move, draw, draw,
// move, move, draw the pieces are 0 to 2 and 4 to 5; point 3 stands alone and is dropped. The code
// of point 0 is not looked at.
std::vector<Piece> drawn_pieces(const Curve& curve) {
  std::vector<Piece> pieces;
  const int n = curve.npts();
  int start = 0;
  for (int i = 1; i <= n; ++i) {
    // i == n must be tested first: it closes the last piece and keeps the index inside the points.
    if (i == n || curve.points[static_cast<std::size_t>(i)].icode == pen::move) {
      if (i - start >= 2) pieces.push_back({start, i - 1});
      start = i;
    }
  }
  return pieces;
}

namespace {

/// The two points whose chord gives a piece's direction at its labels: the point nearest the
/// middle of the piece along its leading coordinate (the anchor, second) and a neighbour; the
/// ends of a piece of at most five points.
std::pair<int, int> direction_points(const std::vector<CurvePoint>& pts, const Piece& piece,
                                     const Limits& l) {
  const auto at = [&pts](int i) -> const CurvePoint& { return pts[static_cast<std::size_t>(i)]; };
  const int a = piece.first;
  const int b = piece.last;
  // In a piece this short the anchor is the last point, so its labels are centred on the end of
  // the piece and not on its middle.
  if (b - a <= 4) return {a, b};
  const double rx = std::abs(at(b).x - at(a).x) / (l.xmax - l.xmin);
  const double ry = std::abs(at(b).y - at(a).y) / (l.ymax - l.ymin);
  // Each span is taken as a share of the frame, because the two axes have different units and
  // their raw differences cannot be compared.
  const bool lead_y = ry > rx;
  const auto lead = [&](int i) { return lead_y ? at(i).y : at(i).x; };
  const double mid = (lead(a) + lead(b)) * 0.5;
  int k = a;
  for (int i = a + 1; i <= b; ++i) {
    if (std::abs(mid - lead(i)) < std::abs(mid - lead(k))) k = i;
  }
  // Only the first point of the piece has no predecessor inside it, so there the neighbour is the
  // next point. Either way the chord stays within the piece.
  return {k == a ? k + 1 : k - 1, k};
}

/// The character height of a curve's labels, plot units: its end-to-end length over the
/// longer side's length, within the smallest and largest heights.
double label_height(const Curve& curve, const ReactionSides& sides, const Limits& l, double sx,
                    double sy) {
  // The 1 in the list keeps the division below defined when both sides are empty. A curve 6 plot
  // units from end to end with a longer side of 30 characters gives a height of 0.2. The ends are
  // those of the whole curve, so the labels of all its pieces share one height.
  const double longest =
      static_cast<double>(std::max<std::size_t>({sides.left.size(), sides.right.size(), 1}));
  const double span_x = (curve.points.back().x - curve.points.front().x) / sx;
  const double span_y = (curve.points.back().y - curve.points.front().y) / sy;
  return std::min(
      std::max(std::sqrt(span_x * span_x + span_y * span_y) / longest, hmin_factor * l.ylen), hmax);
}

}  // namespace

std::array<CurveLabel, 2> place_labels(const Curve& curve, const Piece& piece,
                                       const ReactionSides& sides, const Limits& l,
                                       CurvePhysics& physics) {
  const auto& pts = curve.points;
  const double xrange = l.xmax - l.xmin;
  const double yrange = l.ymax - l.ymin;
  const double sx = xrange / l.xlen;
  const double sy = yrange / l.ylen;

  const auto [i1, i2] = direction_points(pts, piece, l);
  const CurvePoint& anchor = pts[static_cast<std::size_t>(i2)];
  const double dx_d = pts[static_cast<std::size_t>(i1)].x - anchor.x;
  const double dy_d = pts[static_cast<std::size_t>(i1)].y - anchor.y;
  // The angle of the text follows the chord in diagram units, the offsets in plot units.
  double s = 0.0;
  // When the two points coincide there is no direction; s stays 0 and the text is level.
  if (std::abs(dx_d) > 1e-30 || std::abs(dy_d) > 1e-30) {
    // The product of the signs makes the sine that of the slope, whichever way the chord runs, so
    // the angle stays within -90 to 90 degrees. For a chord of (-3, -4), s is +0.8 and the angle
    // about 53 degrees, the same as for (3, 4).
    s = sign_of(dx_d) * sign_of(dy_d) * std::abs(dy_d) / std::sqrt(dx_d * dx_d + dy_d * dy_d);
  }
  const double angle = std::asin(s) / radian;
  const double dx = dx_d / sx;
  const double dy = dy_d / sy;
  double cs = 1.0;
  double sn = 0.0;
  if (std::abs(dx) > 1e-30 || std::abs(dy) > 1e-30) {
    const double r = std::sqrt(dx * dx + dy * dy);
    // cs is never negative, so (cs, sn) points along the reading direction and (-sn, cs) at right
    // angles to it. The probe and the first label both use this second direction and must keep the
    // same signs, or the stable side would be written on the wrong side of the curve.
    cs = std::abs(dx) / r;
    sn = sign_of(dx) * sign_of(dy) * std::abs(dy) / r;
  }

  // The assemblage stable at a probe point on the first label's side goes first.
  const double probe_x = std::clamp(anchor.x - xrange / 1000.0 * sn, std::min(l.xmin, l.xmax),
                                    std::max(l.xmin, l.xmax));
  // The probe lies a thousandth of the frame away from the anchor and is held inside the frame.
  // The bounds are sorted because std::clamp needs the lower one first, also on an axis that runs
  // downwards.
  const double probe_y = std::clamp(anchor.y + yrange / 1000.0 * cs, std::min(l.ymin, l.ymax),
                                    std::max(l.ymin, l.ymax));
  // A value of exactly zero counts as reactants first.
  const bool products_first = physics.delg(probe_x, probe_y) < 0.0;
  const std::string& first_text = products_first ? sides.right : sides.left;
  const std::string& second_text = products_first ? sides.left : sides.right;

  const double h = label_height(curve, sides, l, sx, sy);
  const double hoff = hoff_factor * l.ylen;
  // Each text is centred on the anchor, the first on the probe's side, the second opposite.
  const auto label = [&](const std::string& text, bool first) {
    // w is half the text's width with one character to spare: 13 characters at height 0.2 give 0.2
    // * 0.857 * 0.5 * 14 = 1.2 plot units. Stepping back by w along the text centres it.
    const double w = h * char_width * 0.5 * (static_cast<double>(text.size()) + 1.0);
    double ax = (anchor.x - l.xmin) / sx - w * cs;
    double ay = (anchor.y - l.ymin) / sy - w * sn;
    if (first) {
      ax -= hoff * sn;
      ay += hoff * cs;
    } else {
      // The extra h makes room for the characters, which rise from the label's own anchor towards
      // the curve; the gap is then hoff on both sides.
      ax += (hoff + h) * sn;
      ay -= (hoff + h) * cs;
    }
    // The shifts were made in plot units, but a label is stored in diagram units, so the scales
    // are put back here.
    return CurveLabel{ax * sx + l.xmin, ay * sy + l.ymin, h, angle, text};
  };
  return {label(first_text, true), label(second_text, false)};
}

Curve boiling_curve(const Limits& l, CurvePhysics& physics) {
  Curve curve;
  constexpr double t_critical = 374.0;  // C, the last point of the curve
  double t = std::max(l.xmin, 70.0);
  for (int step = 0; step < 100; ++step) {
    t += 2.0;
    if (t > l.xmax || t > t_critical) break;
    double p = physics.psat(t);
    if (p < l.ymin) continue;
    // The saturation pressure rises with temperature, so no later point can come back into the
    // frame.
    if (p > l.ymax) break;
    curve.points.push_back({t, p, pen::draw});
    // From an even start the steps meet the multiples of 10: after 72 to 80 the pen lifts to 90
    // and draws on from 92. From 71 no step meets one, and the line has no gaps.
    if (std::fmod(t, 10.0) == 0.0) {
      t += 10.0;
      if (t > t_critical) break;
      p = physics.psat(t);
      if (p < l.ymin) continue;
      if (p > l.ymax) break;
      curve.points.push_back({t, p, pen::move});
    }
  }
  // Points below the frame were skipped, so the first one kept was stored as a drawn point; it has
  // to start with the pen up.
  if (!curve.points.empty()) curve.points.front().icode = pen::move;
  return curve;
}

void CurveOutput::listing_head(const ReactionDescription& reaction) {
  platform::TextOutput& out = *listing_;
  std::string rxtext = reaction.rxtext;
  rxtext.resize(120, ' ');
  out.write_record("(\"1  REACTION: \",A120)", {std::string_view(rxtext)});
  const auto& s = reaction.sums;
  // The dcp values are listed in the order of the K0 to K6 captions, which is not their index
  // order. Change the format and this list together.
  out.write_record(
      R"((/,/,2X,"DELTA REACTION PROPERTIES",/,2X,"=========================",/,/,4X,"H  (J/M)         = ",G16.10,11X,"S  (J/M)         = ",G16.10,11X,"V  (J/BAR)       = ",G16.10,/,4X,"K0 (J/DEG/M)     = ",G16.10,11X,"K1 (J/DEG**2/M)  = ",G16.10,11X,"K2 (J DEG /M)    = ",G16.10,/,4X,"K3 (J/DEG**.5/M) = ",G16.10,11X,"K4 (J/DEG**3/M)  = ",G16.10,11X,"K5 (J/M)         = ",G16.10,/,4X,"K6 (J DEG**2/M)  = ",G16.10,/))",
      {s.delh, s.dels, s.delv, s.dcp[0], s.dcp[3], s.dcp[2], s.dcp[6], s.dcp[5], s.dcp[1],
       s.dcp[4]});
  out.write("");
  out.write(stars_line());
  const int idiag = settings_.diag.idiag;
  std::array<const char*, 3> headings{"   P(bars)  ", "   T(C)     ", "            "};
  if (idiag == diagram_type::tx) headings = {"    T(C)    ", " X(H2O-CO2) ", "            "};
  if (idiag == diagram_type::px) headings = {"   P(bars)  ", " X(H2O-CO2) ", "            "};
  if (idiag == diagram_type::at) headings = {"    T(C)    ", "Log Activity", "  P (bars)  "};
  if (idiag == diagram_type::ap) headings = {"   P(bars)  ", "Log Activity", "   T(C)     "};
  if (idiag == diagram_type::aa) headings = {"Log Activity", "Log Activity", "            "};
  out.write_record("(/,3A14)", {headings[0], headings[1], headings[2]});
  // This test relies on the numeric order of the diagram types: those from `at` upwards have an
  // activity on the X axis.
  if (idiag >= diagram_type::at) {
    std::string xlab = axlab_.xlab;
    xlab.resize(100, ' ');
    out.write_record(R"((/,/,5X," X axis = ",A))", {std::string_view(xlab)});
  }
  if (idiag == diagram_type::aa) {
    std::string ylab = axlab_.ylab;
    ylab.resize(100, ' ');
    out.write_record(R"((/,5X," Y axis = ",A,/))", {std::string_view(ylab)});
  }
}

void CurveOutput::listing_piece(const Curve& curve, const Piece& piece, bool first_piece,
                                CurvePhysics& physics) {
  platform::TextOutput& out = *listing_;
  if (!first_piece) {
    out.write_record(
        R"((/," ===== BETWEEN THE PRECEEDING POINTS AND THE"," FOLLOWING POINTS, ",/,50X,"CURVE IS EITHER META-STABLE OR IT EXITS"," AND RE-ENTERS THE DIAGRAM ===== ",/))",
        {});
  }
  const int idiag = settings_.diag.idiag;
  const bool with_w = idiag == diagram_type::at || idiag == diagram_type::ap;
  const auto off_axis = [&](double y) {
    if (settings_.diag.iptc == coupling::fixed) {
      return idiag == diagram_type::at ? settings_.state.p : settings_.state.t;
    }
    return physics.coupled_value(y);
  };
  const int n = piece.last - piece.first + 1;
  // The points run down three columns, not across. Seven points give 3 rows: 0, 3, 6, then 1, 4,
  // then 2, 5.
  const int rows = (n - 1) / 3 + 1;
  // The layout must take as many values per point as the loop below adds: three with the off-axis
  // variable, otherwise two.
  const char* layout = with_w ? "(1X,F10.5,2X,F10.5,2X,F7.2,2(5X,F10.5,2X,F10.5,2X,F7.2))"
                              : "(1X,F10.2,2X,F10.5,2(5X,F10.2,2X,F10.5))";
  for (int r = 0; r < rows; ++r) {
    std::vector<FieldValue> values;
    for (int c = 0; c < 3; ++c) {
      const int i = r + c * rows;
      if (i >= n) break;
      const CurvePoint& p = curve.points[static_cast<std::size_t>(piece.first + i)];
      values.emplace_back(p.y);
      values.emplace_back(p.x);
      if (with_w) values.emplace_back(off_axis(p.y));
    }
    out.write_record(layout, values);
  }
}

void CurveOutput::listing_tail(ReactionMode mode, long ncurve) {
  platform::TextOutput& out = *listing_;
  out.write("");
  out.write(stars_line());
  if (mode == ReactionMode::stable_only) {
    out.write_record(R"((/," META-STABLE PORTIONS OF CURVES ARE NOT PRINTED"))", {});
  } else {
    out.write_record(
        R"((/,40X," *****************WARNING*****************",/,40X," META-STABLE PORTIONS OF CURVES ARE OUTPUT ",/,40X," *****************************************"))",
        {});
  }
  out.write_record(R"((/," THIS CURVE IS NUMBER ",I6))", {static_cast<long long>(ncurve)});
}

void CurveOutput::write_activities(const Curve& curve, std::span<const double> coef) {
  const ActivityTable& table = activity_table_;
  if (table.scr == nullptr || table.models == nullptr) return;
  // The last point of the curve; the coordinate that is not pressure or temperature leaves the
  // current state.
  const int idiag = settings_.diag.idiag;
  double p = settings_.state.p;
  double t = settings_.state.t;
  if (!curve.points.empty()) {
    const CurvePoint& point = curve.points.back();
    if (idiag == diagram_type::pt || idiag == diagram_type::px || idiag == diagram_type::ap) {
      p = point.y;
    }
    if (idiag == diagram_type::pt) t = point.x;
    if (idiag == diagram_type::tx || idiag == diagram_type::at) t = point.y;
  }
  // coef[i] belongs to phases[i]; the shorter of the two lists sets the end, so an empty coef
  // writes no rows.
  const std::size_t n = std::min(coef.size(), table.phases.size());
  for (std::size_t i = 0; i < n; ++i) {
    const thermo::Phase& phase = table.phases[i];
    if (phase.itype != thermo::phase_type::mineral || coef[i] == 0.0 || phase.isoln == 0 ||
        !phase.iss || !phase.iend) {
      continue;
    }
    thermo::write_activity_row(*table.scr, *table.models, p, thermo::kelvin_double(t), *phase.iss,
                               *phase.iend);
  }
}

long CurveOutput::output(const Curve& curve, const ReactionDescription& reaction, ReactionMode mode,
                         CurvePhysics& physics, Limits& limits, std::span<const double> coef) {
  // This comes before the length test because the activity rows are due even for a curve of one
  // point or none.
  write_activities(curve, coef);
  if (curve.npts() <= 1) return limits.ncurve;
  try {
    return write_curve(curve, reaction, mode, physics, limits);
  } catch (platform::RunTimeError& error) {
    error.add_caller("output");
    error.add_detail("reaction " + reaction.rxtext);
    error.add_detail("curve from x = " + std::to_string(curve.points.front().x) +
                     ", y = " + std::to_string(curve.points.front().y));
    throw;
  }
}

long CurveOutput::write_curve(const Curve& curve, const ReactionDescription& reaction,
                              ReactionMode mode, CurvePhysics& physics, Limits& limits) {
  // Counting comes first: the listing's tail prints this number, and the boiling curve is tied to
  // the count being 1. A write that fails later leaves the count raised.
  ++limits.ncurve;
  if (listing_) listing_head(reaction);
  const ReactionSides sides = reaction_sides(reaction.rxtext);
  const std::vector<Piece> pieces = drawn_pieces(curve);
  std::vector<CurveLabel> labels;
  labels.reserve(pieces.size() * 2);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (listing_) listing_piece(curve, pieces[k], k == 0, physics);
    const auto pair = place_labels(curve, pieces[k], sides, limits, physics);
    labels.insert(labels.end(), pair.begin(), pair.end());
  }
  // The curve's header record holds the number of labels, so the labels of all pieces must be
  // known before this call.
  plot_.curve(curve, point_layout(settings_.diag.idiag, curve), labels);
  if (listing_) listing_tail(mode, limits.ncurve);

  const Limits& l = limits;
  // The boiling curve is written once, after curve 1, and does not raise ncurve. It may come back
  // without points; the plot file then gets a header with zero counts and an empty record.
  if (l.ncurve == 1 && settings_.diag.idiag == diagram_type::pt &&
      settings_.state.xfl[0] >= single(1e-5F) && l.ymax <= single(9999.9F) && l.ymin <= 220.0 &&
      l.xmin <= 370.0 && l.xmax >= 100.0) {
    plot_.curve(boiling_curve(l, physics), PointLayout::activity, {});
  }
  return limits.ncurve;
}

}  // namespace diagram
