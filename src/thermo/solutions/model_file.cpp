/*
 * Parses a solution model file into the list of models held by SolutionModels. Each model is a
 * header, a sites record, one record per end-member, and options with their W lines, closed by a
 * blank option name. The reader walks these blocks strictly in file order, since each block is
 * checked against the ones before it. Selection and fractions from the previous list are carried
 * over by model number, and the new list replaces the old one only after the whole read succeeds,
 * so a fault leaves the old models in place.
 */
#include "thermo/solutions/model_file.hpp"

#include <string>
#include <utility>
#include <vector>

#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/solutions/columns.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo {
namespace {

using columns::at;
using columns::span;

constexpr int record_width = 80;  ///< sites and end-member records are read as A80

// A parenthesis is not a separator: read_token deals with the ")" itself.
bool is_separator(char c) {
  return c == ',' || c == '-' || c == ' ';
}

std::string screen_line(const std::vector<platform::FieldValue>& items) {
  return platform::screen_text(platform::free_format(items));
}

ActivityRule rule_of(std::string_view modcod) {
  if (same_text(modcod, "OPX ")) return ActivityRule::opx;
  if (same_text(modcod, "PLAG")) return ActivityRule::plag;
  return ActivityRule::site_mixing;
}

/// Reads the blocks of one model file. Every fault names the file and the record.
class ModelFileReader {
 public:
  ModelFileReader(platform::TextInput& file, const SolutionModels& previous,
                  const ModelFileDialect& dialect)
      : file_(file), previous_(previous), dialect_(dialect) {}

  std::vector<SolutionModel> read_all() {
    // The file may have been read before, so reading starts again from its first record.
    file_.rewind();
    std::vector<SolutionModel> models;
    for (int i = 0;; ++i) {
      auto header = file_.next();
      // The end of the file is normal only here, between two models; inside a model
      // required_record makes it a fault.
      if (!header) return models;
      // Tested after a header has been read, so a file with exactly max_models models is still
      // whole. With a limit of 2, it is the third header that stops the read or raises the fault.
      if (i >= dialect_.max_models) {
        if (dialect_.keep_models_within_limit) {
          cut_at_limit_ = true;
          return models;
        }
        fault({screen_line({"Maximum # of solution phases exceeded ",
                            static_cast<long long>(dialect_.max_models)})},
              header->place);
      }
      models.push_back(read_model(*header, i));
    }
  }

  /// Whether read_all stopped at a header beyond the limit.
  [[nodiscard]] bool cut_at_limit() const { return cut_at_limit_; }

 private:
  // The order matters: the header sets ncmp_, carry_state supplies the selected option that
  // read_options needs, and read_sites fills the cation lists that end-member tokens and W line
  // labels are checked against.
  SolutionModel read_model(const platform::Record& header, int index) {
    SolutionModel model = read_header(header);
    carry_state(model, index);
    read_sites(model);
    if (ncmp_ > max_endmembers) {
      fault({screen_line({"Maximum # of components exceeded for ", right_trimmed(model.modnam),
                          static_cast<long long>(max_endmembers)})},
            header.place);
    }
    // The PLAG activity of end-member j (0-based) uses fraction j + 1 of the first site. Three
    // end-members reach slot 3, so that site must list at least three cations.
    if (model.rule == ActivityRule::plag && ncmp_ > model.nscat[0]) {
      fault({"Model " + right_trimmed(model.modcod) +
             " has more end-members than cations on its first site"},
            header.place);
    }
    for (int j = 0; j < ncmp_; ++j) model.endmembers.push_back(read_endmember(model));
    // Carried-over coefficients survive for the end-members that still exist; added ones start at
    // zero and surplus ones are dropped.
    model.exabc.resize(model.endmembers.size(), {0.0, 0.0, 0.0});
    read_options(model);
    return model;
  }

  SolutionModel read_header(const platform::Record& header) {
    SolutionModel model;
    // The two layouts read columns 5 and 6 differently. With "12" there, the Margules header gives
    // margfl 1 and two end-members, while the other gives twelve end-members and leaves margfl and
    // hdrw at their defaults.
    if (dialect_.margules_header) {
      const auto f = fields(header, "(A4,2I1,1X,A3,1X,A3,1X,A20,6F10.2)");
      model.modcod = right_trimmed(f.text(0));
      model.margfl = static_cast<int>(f.integer(1));
      ncmp_ = static_cast<int>(f.integer(2));
      model.code3a = right_trimmed(f.text(3));
      model.sscode = right_trimmed(f.text(4));
      model.modnam = right_trimmed(f.text(5));
      for (std::size_t k = 0; k < model.hdrw.size(); ++k) model.hdrw[k] = f.real(6 + k);
    } else {
      const auto f = fields(header, "(A4,I2,1X,A3,1X,A3,1X,A20)");
      model.modcod = right_trimmed(f.text(0));
      ncmp_ = static_cast<int>(f.integer(1));
      model.code3a = right_trimmed(f.text(2));
      model.sscode = right_trimmed(f.text(3));
      model.modnam = right_trimmed(f.text(4));
    }
    // A negative count would otherwise pass the limit check; as zero it means that no end-member
    // records follow.
    ncmp_ = std::max(ncmp_, 0);
    model.rule = rule_of(model.modcod);
    return model;
  }

  /// The selected option, the rock's fractions and the excess terms stay with the model number.
  void carry_state(SolutionModel& model, int index) const {
    // Matching is by position, not by code, so reordering the file hands this state to a different
    // model. Models beyond the previous list start with the defaults.
    if (index >= previous_.nss()) return;
    const SolutionModel& old = previous_.models[static_cast<std::size_t>(index)];
    model.ioptss = old.ioptss;
    model.xsite = old.xsite;
    model.exabc = old.exabc;
  }

  /// '(3):MG,FE,CA,MN-(2):AL,FE': per site its multiplicity in parentheses, one filler column,
  /// then the cations, each followed by "," or, after the last, "-" or a blank.
  void read_sites(SolutionModel& model) {
    const platform::Record record = required_record();
    const std::string text = span(record.text, 1, record_width);
    int pos = 1;
    for (int k = 0; k < max_sites; ++k) {
      const int open = findc(text, "(", pos, record_width);
      // No further "(" ends the list, and nsite stays at the number of sites read so far.
      if (open == 0) break;
      const int close = findc(text, ")", open + 1, record_width);
      if (close == 0)
        fault({screen_line({"Error in SOLUTION file: no close parenthesis"})}, record.place);
      model.nsite = k + 1;
      const std::string inner = span(text, open + 1, close - 1);
      // The multiplicity is one or two digits wide, and the layout is chosen to fit.
      const auto m = read_fields(inner, inner.size() == 1 ? "(I1)" : "(I2)", record.place);
      model.sitmul[static_cast<std::size_t>(k)] = static_cast<int>(m.integer(0));

      // In the example above ")" is in column 3 and ":" in column 4, so the cations start in
      // column 5. The "-" after MN is in column 16, and the search for the next "(" resumes at 17.
      int col = close + 2;  // the column after ")" is a filler
      int n = 0;
      for (;;) {
        int end = col;
        while (end <= record_width && !is_separator(at(text, end))) ++end;
        if (n >= max_site_cations) {
          fault({"Site " + std::to_string(k + 1) + " of model " + right_trimmed(model.modcod) +
                 " lists more than " + std::to_string(max_site_cations) + " cations"},
                record.place);
        }
        // Symbols are held two characters wide, as read_token holds its own, so that match_cation
        // can compare them directly.
        model.sitcat[static_cast<std::size_t>(k)][static_cast<std::size_t>(n++)] =
            padded(span(text, col, end - 1), 2);
        if (at(text, end) != ',') {
          pos = end + 1;
          break;
        }
        col = end + 1;
      }
      model.nscat[static_cast<std::size_t>(k)] = n;
    }
  }

  /// 'PYROPE MG(3)-AL(2)': the name, then per site its tokens, a cation symbol with the number
  /// of its atoms in parentheses (1 when omitted).
  EndMember read_endmember(const SolutionModel& model) {
    const platform::Record record = required_record();
    const std::string text = span(record.text, 1, record_width);
    EndMember member;
    // The number sits after the 80 text columns, in columns 81 to 90, so the token scan below does
    // not see it.
    member.cmpval = fields(record, "(A80,F10.3)").real(1);
    const int blank = findc(text, " ", 1, record_width);
    member.cmpnam =
        right_trimmed(span(text, 1, blank == 0 ? record_width : blank - 1).substr(0, 20));
    int col = blank == 0 ? 0 : ignore(text, " ", blank, record_width);
    // With nothing after the name, scanning starts beyond the text, where columns read as blank.
    // The first site then gets a blank symbol, which goes through match_cation like any other.
    if (col == 0) col = record_width + 1;
    for (int k = 0; k < model.nsite; ++k) {
      col = read_site_group(text, col, model, member, k, record.place);
    }
    return member;
  }

  /// The tokens of site `k` from column `col` up to the "-" or blank that ends the group; the
  /// column after that end, where the next site's group starts.
  int read_site_group(const std::string& text, int col, const SolutionModel& model,
                      EndMember& member, int k, const platform::RecordPlace& place) const {
    EndMemberSite& site = member.sites[static_cast<std::size_t>(k)];
    // Must come before the tokens are matched, as match_cation may replace single entries.
    // margules_factor divides by these, so cations left alone need 1 rather than 0.
    site.catfac.fill(1.0);
    int start = col;
    for (int t = 0;; ++t) {
      if (t >= max_tokens) {
        fault({"End-member " + member.cmpnam + " of model " + right_trimmed(model.modcod) +
               " names more than " + std::to_string(max_tokens) + " cations on site " +
               std::to_string(k + 1)},
              place);
      }
      SiteToken& token = site.tokens[static_cast<std::size_t>(t)];
      // Counted before matching, so that no_match also lists the symbol that failed.
      site.ntoken = t + 1;
      const int end = read_token(text, start, token, place);
      match_cation(model, member, k, token, place);
      const char stop = at(text, end);
      if (stop == '-' || stop == ' ') return end + 1;
      // Tokens may follow each other without a comma: in 'MG(1)FE(2)' the first ends at column 6,
      // which holds the F, and the next one starts there.
      start = stop == ',' ? end + 1 : end;
    }
  }

  /// The token that starts in column `start`: 'MG', 'MG(3)' or 'MG(12)'. It ends at a ",", "-"
  /// or blank, or at the column after its ")"; that end column is returned.
  int read_token(const std::string& text, int start, SiteToken& token,
                 const platform::RecordPlace& place) const {
    int end = start;
    // The test end > start keeps a token from ending at the ")" of the one before it. Without it,
    // FE in 'MG(1)FE(2)' would end at once, with no symbol.
    while (end <= record_width && !is_separator(at(text, end)) &&
           !(end > start && at(text, end - 1) == ')')) {
      ++end;
    }
    int symbol_end = end - 1;
    if (end - 1 > start && at(text, end - 1) == ')') {
      // From column 1, 'MG(3)' gives end 6: the "(" is at end - 3, the digit at end - 2 and the
      // symbol ends at end - 4, column 2. 'MG(12)' gives end 7, with its digits in columns 4 and 5
      // and the symbol again ending in column 2.
      if (at(text, end - 3) == '(') {
        token.natom =
            static_cast<int>(read_fields(span(text, end - 2, end - 2), "(I1)", place).integer(0));
        symbol_end = end - 4;
      } else {
        token.natom =
            static_cast<int>(read_fields(span(text, end - 3, end - 2), "(I2)", place).integer(0));
        symbol_end = end - 5;
      }
    }
    // At most two characters of the symbol are kept, and a single one is padded to two.
    token.tokcat = padded(span(text, start, std::min(symbol_end, start + 1)), 2);
    return end;
  }

  // Ties a token to the first listed cation with the same symbol, and checks its atom count
  // against the site's multiplicity.
  void match_cation(const SolutionModel& model, EndMember& member, int k, SiteToken& token,
                    const platform::RecordPlace& place) const {
    const auto ks = static_cast<std::size_t>(k);
    const int m = model.sitmul[ks];
    for (int c = 0; c < model.nscat[ks]; ++c) {
      if (model.sitcat[ks][static_cast<std::size_t>(c)] != token.tokcat) continue;
      // Cations count from 1, because slot 0 of the site fractions holds 1.0 for unused label
      // places.
      token.icat = c + 1;
      // This check must precede the quotient below: zero atoms would divide by zero, and more
      // atoms than the multiplicity would give a factor of 0, by which margules_factor divides.
      if (token.natom < 1 || token.natom > m) {
        fault({"End-member " + member.cmpnam + " of model " + right_trimmed(model.modcod) +
               " puts " + std::to_string(token.natom) + " atoms on site " + std::to_string(k + 1) +
               " of multiplicity " + std::to_string(m)},
              place);
      }
      if (dialect_.whole_number_catfac) {
        // A whole-number quotient, remainder dropped: 3 over 2 atoms gives 1.
        const int whole = m / token.natom;
        member.sites[ks].catfac[static_cast<std::size_t>(c) + 1] = whole;
      }
      return;
    }
    no_match(model, member, k, place);
  }

  // Builds the two-line message for a symbol that its site does not list: first the model and
  // end-member, then the site with its possible cations and the end-member's own. Both lists are
  // filled to full length with blanks, so each keeps its columns in the layout.
  [[noreturn]] void no_match(const SolutionModel& model, const EndMember& member, int k,
                             const platform::RecordPlace& place) const {
    const auto ks = static_cast<std::size_t>(k);
    const std::string code = padded(model.modcod, 4);
    const std::string name = padded(member.cmpnam, 4);
    std::vector<platform::FieldValue> site_values{static_cast<long long>(k + 1)};
    std::vector<std::string> symbols;
    for (std::size_t c = 0; c < max_site_cations; ++c)
      symbols.push_back(padded(model.sitcat[ks][c], 2));
    const EndMemberSite& site = member.sites[ks];
    for (std::size_t t = 0; t < max_tokens; ++t) {
      symbols.push_back(static_cast<int>(t) < site.ntoken ? padded(site.tokens[t].tokcat, 2)
                                                          : "  ");
    }
    // The values only view these strings, so the views are taken once the list is complete; a
    // later push_back could move the strings and leave the views dangling.
    for (const auto& s : symbols) site_values.emplace_back(std::string_view{s});
    std::vector<std::string> lines;
    for (const auto& r :
         platform::write_record("(\"Cannot match cation in \",A4,\" component of \",A4)",
                                {std::string_view{code}, std::string_view{name}})) {
      lines.push_back(platform::screen_text(r));
    }
    for (const auto& r : platform::write_record(
             "(\" Site: \",I1,\" Possible cations: \",5A2,\" Component cations: \",5A2)",
             site_values)) {
      lines.push_back(platform::screen_text(r));
    }
    fault(std::move(lines), place);
  }

  /// Options until a name whose first 6 characters are blank; the selected one keeps its W lines.
  void read_options(SolutionModel& model) {
    for (int m = 0;; ++m) {
      const platform::Record header = required_record();
      const auto f = fields(header, "(A8,1X,A30)");
      const std::string& name = f.text(0);
      // The closing blank name is tested before the limit, so a model with exactly max_options
      // options is accepted.
      if (span(name, 1, 6) == "      ") return;
      if (m >= max_options) {
        fault(
            {screen_line({"Maximum # of options (5) exceeded for ", right_trimmed(model.modnam)})},
            header.place);
      }
      // The last item marks the option as ideal, which makes option_excess return zero whatever
      // else the model holds.
      model.options.push_back(
          {right_trimmed(name), right_trimmed(f.text(1)), same_text(name, "IDEAL")});
      // When no option is selected yet, no W lines are kept, though they are all still read.
      read_wlines(model, model.ioptss && *model.ioptss == m);
    }
  }

  // W lines of options that are not selected must be read too, to get past them to the next
  // option. Their numbers still have to be readable, but their labels are not checked.
  void read_wlines(SolutionModel& model, bool keep) {
    for (int l = 0;; ++l) {
      // Bounds the lines read, kept or not, so that a missing END is reported here instead of
      // later records being consumed as W lines.
      if (l >= max_wlines_scanned) {
        fault(
            {"Option " + model.options.back().optnam + " of model " + right_trimmed(model.modcod) +
             " has no END line within " + std::to_string(max_wlines_scanned) + " W lines"},
            file_.place());
      }
      const platform::Record record = required_record();
      const auto f = fields(record, "(A6,1X,3F10.3)");
      const std::string& label = f.text(0);
      if (same_text(label, "END") || same_text(label, "end")) return;
      if (!keep) continue;
      if (static_cast<int>(model.wlines.size()) >= max_wlines) {
        fault(
            {"Option " + model.options.back().optnam + " of model " + right_trimmed(model.modcod) +
             " has more than " + std::to_string(max_wlines) + " W lines"},
            record.place);
      }
      model.wlines.push_back(wline(model, label, f, record.place));
    }
  }

  /// A W line with its label '1 1122' read as (I1,1X,4I1): the site and four cation numbers.
  WLine wline(const SolutionModel& model, const std::string& label, const platform::Fields& f,
              const platform::RecordPlace& place) const {
    WLine w;
    w.wlabel = label;
    // In the single-precision dialect a coefficient is rounded to float and widened again, so 0.1
    // is held as about 0.1000000015.
    const auto held = [this](double v) {
      return dialect_.single_precision_w ? static_cast<double>(static_cast<float>(v)) : v;
    };
    w.wa = held(f.real(1));
    w.wb = held(f.real(2));
    w.wc = held(f.real(3));
    // '1 1122' gives site 1 and cations 1, 1, 2, 2. A cation number of 0 is an unused place, as in
    // '1 1200' for a label of two cations.
    const auto l = read_fields(label, "(I1,1X,4I1)", place);
    const int site = static_cast<int>(l.integer(0));
    bool inside = site >= 1 && site <= model.nsite;
    for (std::size_t i = 0; i < w.cations.size(); ++i) {
      w.cations[i] = static_cast<int>(l.integer(i + 1));
      // Testing inside first stops the lookup in nscat when the site number is out of range.
      inside = inside && w.cations[i] >= 0 &&
               w.cations[i] <= model.nscat[static_cast<std::size_t>(site - 1)];
    }
    if (!inside) {
      fault({"W line '" + label + "' of model " + right_trimmed(model.modcod) +
             " names a site or cation that the model does not have"},
            place);
    }
    // The site becomes a 0-based index into the site arrays, while the cation numbers stay 1-based
    // to match the fraction slots.
    w.site = site - 1;
    return w;
  }

  // For records that must exist: the end of the file here means a model was broken off, and
  // read_error does not return, so the record is present below.
  platform::Record required_record() {
    auto record = file_.next();
    if (!record) read_error(file_.place());
    return std::move(*record);
  }

  platform::Fields fields(const platform::Record& record, std::string_view layout) const {
    return read_fields(record.text, layout, record.place);
  }

  // Header, number and label fields are all converted through here, so an unreadable field becomes
  // a fault with its place.
  platform::Fields read_fields(std::string_view text, std::string_view layout,
                               const platform::RecordPlace& place) const {
    auto fields = platform::try_read_record(text, layout);
    if (!fields) read_error(place);
    return *std::move(fields);
  }

  // The dialect chooses between a fixed message and one that names the model file, padded to the
  // 30 columns of its layout.
  [[noreturn]] void read_error(const platform::RecordPlace& place) const {
    if (dialect_.averaging_messages)
      fault({"Error reading file SOLID.SLN - Check file format"}, place);
    const auto records =
        platform::write_record("(\"Error reading file Solution Properties from \",A30)",
                               {std::string_view{padded(previous_.solfil, 30)}});
    fault({right_trimmed(records.front())}, place);
  }

  [[noreturn]] static void fault(std::vector<std::string> lines,
                                 const platform::RecordPlace& place) {
    throw platform::InputFault(std::move(lines), place);
  }

  platform::TextInput& file_;
  // Refers to the same object that ssread is about to fill, so that object must stay unchanged
  // until read_all returns.
  const SolutionModels& previous_;
  const ModelFileDialect& dialect_;
  // The end-member count from the current header, kept apart from the model because its records
  // are read only after the sites.
  int ncmp_ = 0;
  bool cut_at_limit_ = false;
};

}  // namespace

ModelFileRead ssread(platform::TextInput& file, SolutionModels& models,
                     const ModelFileDialect& dialect) {
  ModelFileReader reader(file, models, dialect);
  // Only the list of models is replaced; the file name and the models in use stay as they were.
  models.models = reader.read_all();
  return reader.cut_at_limit() ? ModelFileRead::cut_at_limit : ModelFileRead::whole;
}

// Opens the file named in solfil on unit 15 and passes it to the overload above. A file that
// cannot be opened is a RunTimeError, unlike faults in its contents, which are InputFault.
ModelFileRead ssread(SolutionModels& models, const ModelFileDialect& dialect,
                     platform::OpenFiles* files) {
  auto file = platform::TextInput::open(models.solfil, 15, files);
  if (!file) {
    throw platform::RunTimeError("the solution model file cannot be opened", "SSREAD",
                                 platform::RecordPlace{models.solfil, 0, 15, {}});
  }
  return ssread(*file, models, dialect);
}

// The scan does not stop at a match, so later models win when a code is repeated; without a match
// the result is empty.
std::optional<int> last_model_with_code(const SolutionModels& models, std::string_view code) {
  std::optional<int> found;
  for (int i = 0; i < models.nss(); ++i) {
    if (same_text(models.models[static_cast<std::size_t>(i)].modcod, code)) found = i;
  }
  return found;
}

}  // namespace thermo
