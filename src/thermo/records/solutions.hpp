#pragma once
// The solid-solution models of a run, the rock's site fractions and the reciprocal solutions.
//
// Sites, end-members, options, W lines and models are counted from 0. Cation numbers are kept
// as the model file counts them: the 1-based place of a cation in its site's list, with 0 for
// "none". That numbering is the file's own (W labels and reciprocal records use it), and the
// site fractions are indexed by it, their slot 0 holding the 1.0 that stands for "none" in a
// W label.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace thermo {

inline constexpr int max_solution_models = 12;       ///< models of one model file
inline constexpr int max_sites = 4;                  ///< sites of one model
inline constexpr int max_site_cations = 5;           ///< cations that may mix on one site
inline constexpr int max_endmembers = 8;             ///< end-members (components) of one model
inline constexpr int max_options = 5;                ///< parameter options of one model
inline constexpr int max_wlines = 20;                ///< W lines of the selected option
inline constexpr int max_wlines_scanned = 100;       ///< W lines of any option before its END
inline constexpr int max_tokens = max_site_cations;  ///< tokens of one end-member on one site
inline constexpr int max_reciprocal_solutions = 4;
inline constexpr int max_reciprocal_reactions = 4;

/// The special activity rules that a model code selects.
enum class ActivityRule {
  site_mixing,  ///< ideal mixing on sites times the excess term
  opx,          ///< "OPX ": site mixing, with a header term for end-member 3
  plag,         ///< "PLAG": the plagioclase expressions of site 1
};

/// One cation that an end-member puts on a site.
struct SiteToken {
  int icat = 0;        ///< `ICAT`: cation number on the site (1-based place)
  int natom = 1;       ///< `NATOM`: atoms of that cation on the site
  std::string tokcat;  ///< `TOKCAT`: the 2-character symbol as written
};

/// What an end-member puts on one site.
struct EndMemberSite {
  std::array<SiteToken, max_tokens> tokens{};
  int ntoken = 0;  ///< `NTOKEN`
  /// `CATFAC` by cation number (slot 0 unused): the site multiplicity over the token's atoms,
  /// as a whole number, for the cations the end-member names; 1.0 for the others.
  std::array<double, max_site_cations + 2> catfac{};
};

/// One end-member (component) of a model.
struct EndMember {
  std::string cmpnam;   ///< `CMPNAM`, at most 20 characters
  double cmpval = 0.0;  ///< `CMPVAL`, kept from the file, used by no calculation
  std::array<EndMemberSite, max_sites> sites{};
};

/// A named parameter option of a model.
struct SolutionOption {
  std::string optnam;  ///< `OPTNAM`, 8 characters as written
  std::string optdsc;  ///< `OPTDSC`, 30 characters as written
  bool ideal = false;  ///< the name is "IDEAL": no excess terms
};

/// One interaction parameter of the selected option: W = a - b T + c (P - 1), J, T in kelvin,
/// P in bar.
struct WLine {
  std::string wlabel;            ///< `WLABEL`, 6 characters
  double wa = 0.0;               ///< `WA`, J
  double wb = 0.0;               ///< `WB`, J/K
  double wc = 0.0;               ///< `WC`, J/bar
  int site = 0;                  ///< the label's site
  std::array<int, 4> cations{};  ///< the label's cation numbers, 0 = unused
};

/// Site fractions of one site by cation number; slot 0 holds 1.0.
using SiteFractions = std::array<double, max_site_cations + 2>;

/// One solid-solution model: its definition from the model file, then the state that the run
/// gives it (selected option, the rock's site fractions, the precomputed excess terms).
struct SolutionModel {
  std::string modcod;            ///< `MODCOD`, 4 characters
  int margfl = 0;                ///< `MARGFL`: non-zero = excess evaluated at each call
  std::string code3a;            ///< `CODE3A`, stored only
  std::string sscode;            ///< `SSCODE`, stored only
  std::string modnam;            ///< `MODNAM`, 20 characters
  std::array<double, 6> hdrw{};  ///< `HDRW`: the two a, b, c triples of the "OPX " rule
  ActivityRule rule = ActivityRule::site_mixing;

  int nsite = 0;                        ///< `NSITE`
  std::array<int, max_sites> sitmul{};  ///< `SITMUL`: site multiplicities
  std::array<int, max_sites> nscat{};   ///< `NSCAT`: cations per site
  std::array<std::array<std::string, max_site_cations>, max_sites> sitcat{};  ///< `SITCAT`

  std::vector<EndMember> endmembers;    ///< `NCMP` = endmembers.size()
  std::vector<SolutionOption> options;  ///< `NOPT` = options.size()
  std::vector<WLine> wlines;            ///< the selected option's W lines, `NWLINE`

  std::optional<int> ioptss;  ///< `IOPTSS`: the selected option; none before one is chosen
  std::array<SiteFractions, max_sites> xsite = unit_fractions();  ///< `XSITE`
  /// `EXABC`: per end-member the a, b, c of its precomputed excess term (models without the
  /// Margules flag).
  std::vector<std::array<double, 3>> exabc;

  [[nodiscard]] int ncmp() const { return static_cast<int>(endmembers.size()); }
  /// The selected option, when one is chosen and the model has it.
  [[nodiscard]] const SolutionOption* selected_option() const {
    if (!ioptss || *ioptss < 0 || *ioptss >= static_cast<int>(options.size())) return nullptr;
    return &options[static_cast<std::size_t>(*ioptss)];
  }

  static constexpr std::array<SiteFractions, max_sites> unit_fractions() {
    std::array<SiteFractions, max_sites> x{};
    for (auto& site : x) site[0] = 1.0;
    return x;
  }
};

/// One model in use by the phases of a run.
struct ModelInUse {
  int model = 0;       ///< `IUSE`
  std::string usenam;  ///< `USENAM`, the model's name
  char ssuse = 'N';    ///< `SSUSE`: 'Y' when the model's activities are used
};

/// `SSPAR`, `SSNAME`, `SSDESC`, `SSUSE`, `SSCODE`, `SSCNT` and `SOLFIL`.
struct SolutionModels {
  std::string solfil = "solid.sln";   ///< `SOLFIL`, the model file
  std::vector<SolutionModel> models;  ///< `NSS` = models.size()
  std::vector<ModelInUse> in_use;     ///< `NUSE` = in_use.size()

  [[nodiscard]] int nss() const { return static_cast<int>(models.size()); }
  [[nodiscard]] int nuse() const { return static_cast<int>(in_use.size()); }
};

/// One reciprocal reaction among four end-members: DG = a - b T + c (P - 1), J.
struct ReciprocalReaction {
  double ra = 0.0;  ///< `RA`, J
  double rb = 0.0;  ///< `RB`, J/K
  double rc = 0.0;  ///< `RC`, J/bar
  int rsite1 = 0;   ///< `RSITE1`: site of the first cation of each pair
  int rsite2 = 0;   ///< `RCATS`(0): site of the second cation of each pair
  /// `RCATS`(1..8): the four pairs (d1, d2) .. (d7, d8) as cation numbers, 0 = none
  std::array<int, 8> rcats{};
};

/// One reciprocal solution, tied to the models whose code it bears.
struct ReciprocalSolution {
  std::string rcode;                          ///< `RCODE`, 4 characters
  std::vector<ReciprocalReaction> reactions;  ///< `NRX` = reactions.size()
};

/// `RECIP`: the reciprocal solutions of "RECIP.sln".
struct ReciprocalSolutions {
  std::vector<ReciprocalSolution> solutions;  ///< `NRECIP` = solutions.size()

  [[nodiscard]] int nrecip() const { return static_cast<int>(solutions.size()); }
};

}  // namespace thermo
