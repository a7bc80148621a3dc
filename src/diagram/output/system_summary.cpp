/*
 * Prints the data of a chemical system to the listing as a run of fixed-layout records.
 * echo_system views the first phase_count phases of the table, writes the title and the elements,
 * then calls a section for minerals, gases and aqueous species in that order, each only when a
 * phase of that kind is present. The sections go over the same span once per table and pick rows
 * by itype, so phases keep their table order throughout. Formatted records go through write, which
 * pairs a Fortran-style layout with the values for its fields.
 */
#include "diagram/output/system_summary.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

using platform::FieldValue;
using thermo::phase_type::aqueous;
using thermo::phase_type::aqueous_helgeson;
using thermo::phase_type::aqueous_tanger;
namespace slot = thermo::slot;

// Indexed by the gas type less one: type 3 is entry 2, OXYGEN GAS. The order has to follow the
// type codes, and the length has to match the range 1 to 5 of is_gas.
constexpr std::array<const char*, 5> gas_names = {"WATER", "CARBON DIOXIDE", "OXYGEN GAS",
                                                  "HYDROGEN GAS", "SULFUR GAS"};

// Values meet the layout's fields by position, so a change to a layout has to be matched in the
// value list of the same call. A layout of text alone gets an empty list.
void write(platform::TextOutput& out, std::string_view layout, const std::vector<FieldValue>& v) {
  out.write(platform::write_record(layout, v));
}

bool is_gas(int itype) {
  return itype >= 1 && itype <= 5;
}
// The three forms share one standard-state table, but their coefficient tables differ, so a
// further form needs a test here and a table in aqueous_section.
bool is_aqueous(int itype) {
  return itype == aqueous || itype == aqueous_helgeson || itype == aqueous_tanger;
}

/// A text kept for the record: the name in 20 columns, the abbreviation in 8.
struct Names {
  std::string name;
  std::string abbr;
};
// Callers keep the result in a local variable, because the string views in their value lists point
// into it and have to stay valid until write returns.
Names names_of(const thermo::Phase& p) {
  return {thermo::padded(p.name, 20), thermo::padded(p.abbr, 8)};
}

// One layout serves both kinds: with `gases` set the types 1 to 5 are listed, otherwise the
// minerals. The slots are passed in the order of the headings K0 to K6, so each power of T lands
// under its title wherever it sits in p.data.
void heat_capacity_table(std::span<const thermo::Phase> phases, bool gases,
                         platform::TextOutput& out) {
  // The raw string needs its x delimiter: in "K1 (T**-.5)" a closing bracket stands right before a
  // quote, which would end a plain raw string.
  write(
      out,
      R"x((/,/,/,20X,"HEAT CAPACITY TERMS",/,30X,"K0",10X,"K1 (T**-.5)",4X,"K2 (T**-2)",3X,"K3 (T**-3)",3X,"K4 (T**-1)",7X,"K5 (T)",11X,"K6 (T**2)",/))x",
      {});
  for (const thermo::Phase& p : phases) {
    if (gases ? !is_gas(p.itype) : p.itype != thermo::phase_type::mineral) continue;
    const Names n = names_of(p);
    const auto& d = p.data;
    write(out, "(1X,A20,1X,F15.5,F15.4,2F15.1,3(1X,G16.10))",
          {std::string_view(n.name), d[slot::cp_k0], d[slot::cp_t_mhalf], d[slot::cp_t_m2],
           d[slot::cp_t_m3], d[slot::cp_t_m1], d[slot::cp_t], d[slot::cp_t2]});
  }
}

// Used for minerals and aqueous species; gases have a heading of their own, as their rows leave
// out the volume.
void standard_state_heading(platform::TextOutput& out) {
  write(
      out,
      R"x((/,20X,"STANDARD STATE PROPERTIES",/,37X,"ENTHALPY (J)",7X,"ENTROPY (J)",5X,"VOLUME (J/BAR)",5X," LOG ACTIVITY",/))x",
      {});
}

void standard_state_row(const thermo::Phase& p, platform::TextOutput& out) {
  const Names n = names_of(p);
  write(out, R"x((1X,A20,3X,"(",A8,")",F15.4,3X,F15.5,3X,F15.4,3X,F15.8))x",
        {std::string_view(n.name), std::string_view(n.abbr), p.data[slot::enthalpy],
         p.data[slot::entropy], p.data[slot::volume], p.act});
}

/// A phase's row of a data table: its name, then the given columns (from 1) of the row.
template <std::size_t N>
void table_row(platform::TextOutput& out, std::string_view layout, const thermo::Phase& p,
               const std::array<double, N>& row, std::initializer_list<int> columns) {
  const Names n = names_of(p);
  std::vector<FieldValue> values{std::string_view(n.name)};
  // Columns count from 1, so column 8 reads row[7]. The index is not checked, so the listed
  // columns have to lie between 1 and N.
  for (const int col : columns) values.emplace_back(row[static_cast<std::size_t>(col - 1)]);
  write(out, layout, values);
}

/// Only when some phase has a disorder row; albite's ordering model stands in for its row.
void disorder_table(std::span<const thermo::Phase> phases, const thermo::PhaseTable& table,
                    platform::TextOutput& out) {
  // Without this test the heading would stand over an empty table.
  if (std::none_of(phases.begin(), phases.end(),
                   [](const thermo::Phase& p) { return p.idis.has_value(); })) {
    return;
  }
  write(
      out,
      R"x((/,/,/,23X,"DISORDER PROPERTIES",/,21X,"T MIN  T MAX  D0",11X,"D1",11X,"D2",11X,"D4",11X,"D5",11X,"D6",11X,"V DIS",/))x",
      {});
  for (const thermo::Phase& p : phases) {
    // rfind from position 0 can match only at the start, so this is a prefix test. It comes before
    // the test of idis: the note needs no disorder row of this phase, only one somewhere in the
    // list to get past the early return.
    if (p.name.rfind("ALBITE", 0) == 0) {
      write(
          out,
          R"x((1X,"ORDERING OF ALBITE RELATIVE TO HIGH ALBITE COMPUTED",/,1X,"WITH EQUATIONS OF SALJE ET AL. (1985)"))x",
          {});
      continue;
    }
    // The cast turns a negative index into a huge unsigned value, so the one comparison rejects
    // both ends of the range.
    if (!p.idis || static_cast<std::size_t>(*p.idis) >= table.distab.size()) continue;
    // Column 4 of the row is not shown.
    table_row(out, "(1X,A20,1X,F6.1,1X,F6.1,8(1X,D12.5))", p,
              table.distab[static_cast<std::size_t>(*p.idis)], {8, 9, 1, 2, 3, 5, 6, 7, 10});
  }
}

/// Only when some phase has a transition: a row per transition of a phase, in its order.
void transition_table(std::span<const thermo::Phase> phases, const thermo::PhaseTable& table,
                      platform::TextOutput& out) {
  if (std::none_of(phases.begin(), phases.end(), [](const thermo::Phase& p) {
        return std::any_of(p.ilam.begin(), p.ilam.end(),
                           [](const auto& l) { return l.has_value(); });
      })) {
    return;
  }
  write(
      out,
      R"x((/,/,/,20X,"TRANSITION PROPERTIES",/,21X,"T TRAN  T REF    A SPIKE",8X,"B SPIKE",5X,"H TRANS",5X,"SLOPE",8X,"VOL TRANS    DV/DT",8X,"DV/DP",/))x",
      {});
  for (const thermo::Phase& p : phases) {
    for (const auto& lam : p.ilam) {
      if (!lam || static_cast<std::size_t>(*lam) >= table.lamtab.size()) continue;
      // The list puts the row's columns in heading order: T TRAN is column 3, T REF column 7, A
      // SPIKE column 1, and so on to DV/DP in column 6. A phase with two transitions gets two
      // rows, both with its name.
      table_row(out, "(1X,A20,2X,F6.1,1X,F6.1,7(1X,D12.5))", p,
                table.lamtab[static_cast<std::size_t>(*lam)], {3, 7, 1, 2, 8, 4, 9, 5, 6});
    }
  }
}

// The composition, disorder and transition tables take phases of every type; the property tables
// keep to minerals. As echo_system calls this only when a mineral is present, the tables for every
// type depend on that too.
void minerals_section(std::span<const thermo::Phase> phases, const thermo::PhaseTable& table,
                      const thermo::ElementTable& elements,
                      std::span<const thermo::Composition> cmpsav, platform::TextOutput& out) {
  write(out, R"x((/,/," The compositions of the SOLID PHASES are: ",/))x", {});
  // Keeps the component index below thermo::max_components whatever nel says.
  const int nel = std::min(elements.nel, thermo::max_components);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const Names n = names_of(phases[i]);
    std::vector<FieldValue> values{std::string_view(n.name)};
    for (int c = 0; c < nel; ++c) {
      // cmpsav runs parallel to phases, hence the loop by index. A phase beyond its end gets
      // zeros, so its row still has all nel columns.
      values.emplace_back(i < cmpsav.size() ? cmpsav[i][static_cast<std::size_t>(c)] : 0.0);
    }
    write(out, "(1X,A20,1X,(15F6.2))", values);
  }
  write(
      out,
      R"x((/,/," The properties of the SOLID PHASES are",/," **************************************"))x",
      {});
  standard_state_heading(out);
  for (const thermo::Phase& p : phases) {
    if (p.itype == thermo::phase_type::mineral) standard_state_row(p, out);
  }
  heat_capacity_table(phases, false, out);
  write(
      out,
      R"x((/,/,/,21X,"VOLUME EXPANSION/CONTRACTION TERMS",/,/,31X,"V1(T)",8X,"V2(T)",8X,"V3(P)",8X,"V4(P)",8X,"V5   ",8X,"V6   ",/))x",
      {});
  for (const thermo::Phase& p : phases) {
    if (p.itype != thermo::phase_type::mineral) continue;
    const Names n = names_of(p);
    std::vector<FieldValue> values{std::string_view(n.name)};
    for (int k = 0; k < 6; ++k) values.emplace_back(p.vol[static_cast<std::size_t>(k)]);
    write(out, "(1X,A20,8X,6(1X,D12.5))", values);
  }
  disorder_table(phases, table, out);
  transition_table(phases, table, out);
  out.write("  ");
  out.write("  ");
}

// Writes the rows first, then the notes on the equations of state. `eos` affects only the notes
// for water and carbon dioxide; types 3 to 5 get the same text whatever it holds.
void gases_section(std::span<const thermo::Phase> phases, const thermo::EosOpt& eos,
                   platform::TextOutput& out) {
  write(out, R"x((/,/," The properties of the GASES are",/," *******************************"))x",
        {});
  write(
      out,
      R"x((/,20X,"STANDARD STATE PROPERTIES",/,37X,"ENTHALPY (J)",7X,"ENTROPY (J)",6X," LOG ACTIVITY",/))x",
      {});
  for (const thermo::Phase& p : phases) {
    if (!is_gas(p.itype)) continue;
    const Names n = names_of(p);
    write(out, R"x((1X,A20,3X,"(",A8,")",F15.4,3X,F15.5,3X,F15.8))x",
          {std::string_view(n.name), std::string_view(n.abbr), p.data[slot::enthalpy],
           p.data[slot::entropy], p.act});
  }
  heat_capacity_table(phases, true, out);
  for (const thermo::Phase& p : phases) {
    if (p.itype == thermo::phase_type::water) {
      // Any other setting of kh2o leaves water without a note.
      if (eos.kh2o == thermo::WaterEos::haar) {
        write(
            out,
            R"x((/," WATER - VOLUMETRIC PROPERTIES CALCULATED USING"," HAAR EQUATION OF STATE "))x",
            {});
      } else if (eos.kh2o == thermo::WaterEos::kerrick_jacobs) {
        write(
            out,
            R"x((/," WATER - VOLUMETRIC PROPERTIES CALCULATED USING"," KERRICK AND JACOBS REDLICH-KWONG "))x",
            {});
      }
    } else if (p.itype == thermo::phase_type::carbon_dioxide) {
      if (eos.kco2 == thermo::Co2Eos::kerrick_jacobs) {
        write(
            out,
            R"x((/," CARBON DIOXIDE VOLUMETRIC PROPERTIES CALCULATED USING"," KERRICK AND JACOBS REDLICH-KWONG "))x",
            {});
      }
    } else if (p.itype >= 3 && p.itype <= 5) {
      // The name comes from the type and not from p.name: type 4 gives gas_names[3], HYDROGEN GAS.
      const std::string name = thermo::padded(gas_names[static_cast<std::size_t>(p.itype - 1)], 20);
      write(
          out,
          R"x((/," ",A20," VOLUMETRIC PROPERTIES CALCULATED USING"," REDLICH-KWONG EQUATION OF STATE "))x",
          {std::string_view(name)});
    }
  }
}

/// A row of the plain aqueous form's tables: the abbreviation, then seven columns (from 1) of
/// the row.
template <std::size_t N>
void seven_terms_row(const thermo::Phase& p, const std::array<double, N>& row,
                     const std::array<int, 7>& columns, platform::TextOutput& out) {
  const Names n = names_of(p);
  std::vector<FieldValue> values{std::string_view(n.abbr)};
  for (const int col : columns) values.emplace_back(row[static_cast<std::size_t>(col - 1)]);
  write(out, "(1X,A,5X,7(D12.5,3X))", values);
}

/// The volume and heat-capacity rows of the species of the HELGESON or the TANGER form; the
/// latter adds Psi, bar.
void hkf_rows(std::span<const thermo::Phase> phases, int kind, platform::TextOutput& out) {
  // The flag governs both the extra value and the layout with the extra F8.1 field; the two have
  // to change together.
  const bool psi = kind == aqueous_tanger;
  for (const thermo::Phase& p : phases) {
    if (p.itype != kind) continue;
    const Names n = names_of(p);
    std::vector<FieldValue> values{std::string_view(n.abbr)};
    for (int k = 0; k < 4; ++k) values.emplace_back(p.vol[static_cast<std::size_t>(k)]);
    // These columns count from 1 and become the indices 2, 3, 4 and 6, for THETA, C1, C2 and
    // W(con). Psi below is given by its index 7 directly, which is column 8.
    for (int k : {3, 4, 5, 7}) values.emplace_back(p.data[static_cast<std::size_t>(k - 1)]);
    if (psi) values.emplace_back(p.data[7]);
    write(out,
          psi ? "(1X,A,4X,4(D12.5,3X),F6.2,3(3X,D12.5),5X,F8.1)"
              : "(1X,A,4X,4(D12.5,3X),F6.2,3(3X,D12.5))",
          values);
  }
}

void aqueous_section(std::span<const thermo::Phase> phases, platform::TextOutput& out) {
  write(
      out,
      R"x((/,/," The properties of the AQUEOUS SPECIES are",/," *****************************************"))x",
      {});
  standard_state_heading(out);
  for (const thermo::Phase& p : phases) {
    if (is_aqueous(p.itype)) standard_state_row(p, out);
  }
  // Asked before each pair of heading and rows, so a form that no phase has leaves no heading
  // behind.
  const auto any_of_kind = [&phases](int kind) {
    return std::any_of(phases.begin(), phases.end(),
                       [kind](const thermo::Phase& p) { return p.itype == kind; });
  };
  if (any_of_kind(aqueous)) {
    write(
        out,
        R"x((/,/,/,20X," Heat Capacity Terms ",5X,"Cp = a1 + a2 * T + a3 * T**2 + a4 * T / ","(T - a5) + a6 / sqrt(T) + a7 / T**2",/,19X,"a1",13X,"a2",13X,"a3",13X,"a4",13X,"a5",13X,"a6",13X,"a7",/))x",
        {});
    for (const thermo::Phase& p : phases) {
      // The terms a1 to a7 are not adjacent in the row: a1 to a3 are columns 3 to 5 and a4 to a7
      // columns 7 to 10, with column 6 passed over.
      if (p.itype == aqueous) seven_terms_row(p, p.data, {3, 4, 5, 7, 8, 9, 10}, out);
    }
    write(
        out,
        R"x((/,/,/,20X," Volume Terms ",5X,"V = v1 + v2 * T + v3 * T**2 + v4 * T / ","(T - v5) + v6 * P + v7 * P**2",/,19X,"v1",13X,"v2",13X,"v3",13X,"v4",13X,"v5",13X,"v6",13X,"v7",/))x",
        {});
    for (const thermo::Phase& p : phases) {
      if (p.itype == aqueous) seven_terms_row(p, p.vol, {1, 2, 3, 4, 5, 6, 7}, out);
    }
  }
  if (any_of_kind(aqueous_helgeson)) {
    write(
        out,
        R"x((/,/,/,21X,"Volume and Heat Capacity Terms (from Helgeson"," et al, 1981)",/,18X,"A1",13X,"A2",12X,"A3",13X,"A4",9X,"THETA",9X,"C1",12X,"C2",11X,"W(con)",/,14X,"(j/m/bar)",5X,"(j/m/bar**2)",4X,"(j/m/bar)",5X,"(j/m/bar**2)",4X,"(K)",6X,"(j/m/deg)",6X,"(j/m/deg)",5X,"(Angstroms)",/))x",
        {});
    hkf_rows(phases, aqueous_helgeson, out);
  }
  if (any_of_kind(aqueous_tanger)) {
    write(
        out,
        R"x((/,/,/,21X,"Volume and Heat Capacity Terms (from Tanger"," et al)",/,18X,"A1",13X,"A2",12X,"A3",13X,"A4",9X,"THETA",9X,"C1",12X,"C2",11X,"W(con)",5X,"Psi",/,14X,"(j/m/bar)",5X,"(j/m/bar**2)",4X,"(j/m/bar)",5X,"(j/m/bar**2)",4X,"(K)",6X,"(j/m/deg)",6X,"(j/m/deg)",5X,"(Angstroms)",3X,"bars",/))x",
        {});
    hkf_rows(phases, aqueous_tanger, out);
  }
}

}  // namespace

void echo_system(const thermo::PhaseTable& table, int phase_count,
                 const thermo::ElementTable& elements, std::span<const thermo::Composition> cmpsav,
                 const thermo::EosOpt& eos, platform::TextOutput& listing) {
  // A span checks nothing here: phase_count has to lie between 0 and the number of phases in the
  // table.
  const std::span<const thermo::Phase> phases(table.phases.data(),
                                              static_cast<std::size_t>(phase_count));
  write(
      listing,
      R"x(("1",15X," **********************************",/,16X," *SUMMARY OF THE SYSTEM PROPERTIES*",/,16X," **********************************",/))x",
      {});
  write(
      listing,
      R"x((/," There are",I4.1," elements in the system. "," Their weights and symbols are: ",/))x",
      {static_cast<long long>(elements.nel)});
  std::vector<FieldValue> pairs;
  std::vector<std::string> symbols;
  symbols.reserve(static_cast<std::size_t>(elements.nel));
  for (int i = 0; i < elements.nel && i < static_cast<int>(elements.elsym.size()); ++i) {
    symbols.push_back(thermo::padded(elements.elsym[static_cast<std::size_t>(i)], 8));
  }
  // A second loop, run once symbols is complete: views taken while the vector was still growing
  // could be left dangling if its strings moved.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    pairs.emplace_back(i < elements.elwt.size() ? elements.elwt[i] : 0.0);
    pairs.emplace_back(std::string_view(symbols[i]));
  }
  // By Fortran's format rules the group is used again on a new line after five pairs, so 7
  // elements give a line of five and a line of two.
  if (!pairs.empty()) write(listing, "(5(5X,F10.5,2X,A8))", pairs);

  const auto count = [&phases](auto predicate) {
    return std::count_if(phases.begin(), phases.end(), predicate);
  };
  if (count([](const thermo::Phase& p) { return p.itype == thermo::phase_type::mineral; }) > 0) {
    minerals_section(phases, table, elements, cmpsav, listing);
  }
  if (count([](const thermo::Phase& p) { return is_gas(p.itype); }) > 0) {
    gases_section(phases, eos, listing);
  }
  // A phase that meets none of the three tests gets no section of its own.
  if (count([](const thermo::Phase& p) { return is_aqueous(p.itype); }) > 0) {
    aqueous_section(phases, listing);
  }
}

}  // namespace diagram
