// Writes ovrin_names.sci, the Scilab side's copy of the library's name
// tables, so that the macros and the loader never spell a table out:
//   [names, codes, parametrised] = ovrin_names(family)
// gives the family's names in the library's order of trial, the code each
// stands for, and whether it reads a parameter.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "defuzz/defuzz_methods.h"
#include "fls/system_names.h"
#include "gateway/host_function_names.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"

namespace {

using namespace ovrin;

struct Name {
  std::string_view name;
  int code;
  bool parametrised;
};

struct Family {
  std::string_view family;
  std::string_view meaning;
  std::vector<Name> names;
};

template <class V>
std::vector<Name> names_of(std::span<const NamedEntry<V>> table, bool (*parametrised)(V) = nullptr,
                           bool (*kept)(V) = nullptr) {
  std::vector<Name> names;
  for (const auto &entry : table)
    if (kept == nullptr || kept(entry.value))
      names.push_back({entry.name, static_cast<int>(entry.value),
                       parametrised != nullptr && parametrised(entry.value)});
  return names;
}

std::vector<Name> host_function_names() {
  std::vector<Name> names;
  int number = 1;
  for (std::string_view name : gateway::kHostFunctionNames)
    names.push_back({name, number++, false});
  return names;
}

std::vector<Family> families() {
  using membership::MfType;
  using namespace operators;
  return {
      {"function", "the host functions; codes are host function numbers", host_function_names()},
      {"mf", "the membership types, shapes and output functions",
       names_of<MfType>(membership::kMfTypeNames)},
      {"shape", "the membership types that grade points",
       names_of<MfType>(membership::kMfTypeNames, nullptr,
                        [](MfType t) { return membership::is_shape(t); })},
      {"output function", "the Takagi-Sugeno output functions",
       names_of<MfType>(membership::kMfTypeNames, nullptr,
                        [](MfType t) { return !membership::is_shape(t); })},
      {"complement", "the complement classes",
       names_of<ComplementClass>(kComplementNames,
                                 [](ComplementClass c) { return takes_parameter(c); })},
      {"tnorm", "the t-norm classes",
       names_of<TNormClass>(kTNormNames, [](TNormClass c) { return takes_parameter(c); })},
      {"snorm", "the s-norm classes",
       names_of<SNormClass>(kSNormNames, [](SNormClass c) { return takes_parameter(c); })},
      {"defuzz", "the defuzzification methods of a system",
       names_of<defuzz::Method>(defuzz::kSystemMethodNames)},
      {"type", "the system types", names_of<fls::SystemType>(fls::kSystemTypeNames)},
      {"implication", "the implication methods",
       names_of<fls::Implication>(fls::kImplicationNames)},
      {"aggregation", "the aggregation methods",
       names_of<fls::Aggregation>(fls::kAggregationNames)},
  };
}

// A Scilab row from the items that `item` writes.
template <class Item>
std::string row(const std::vector<Name> &names, Item item) {
  std::string s = "[";
  for (std::size_t k = 0; k < names.size(); ++k) s += (k ? ", " : "") + item(names[k]);
  return s + "]";
}

bool quotable(std::string_view name) {
  return name.find_first_of("\"'\n\r") == std::string_view::npos;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT.sci\n";
    return 2;
  }
  std::string text =
      "// Written at build time from the library's name tables: do not edit.\n"
      "// [names, codes, parametrised] = ovrin_names(family): the names of one\n"
      "// family in the library's order of trial, the code each stands for and\n"
      "// whether it reads a parameter. The families:\n";
  const auto all = families();
  for (const auto &f : all)
    text += "//   \"" + std::string(f.family) + "\": " + std::string(f.meaning) + "\n";
  text += "function [names, codes, parametrised] = ovrin_names(family)\n    select family\n";
  for (const auto &f : all) {
    for (const auto &n : f.names)
      if (!quotable(n.name)) {
        std::cerr << "a name that Scilab cannot quote: " << n.name << "\n";
        return 1;
      }
    text += "    case \"" + std::string(f.family) + "\" then\n";
    text += "        names = " +
            row(f.names, [](const Name &n) { return "\"" + std::string(n.name) + "\""; }) + ";\n";
    text +=
        "        codes = " + row(f.names, [](const Name &n) { return std::to_string(n.code); }) +
        ";\n";
    text += "        parametrised = " +
            row(f.names, [](const Name &n) { return std::string(n.parametrised ? "%t" : "%f"); }) +
            ";\n";
  }
  text +=
      "    else\n"
      "        error(msprintf(\"%s: no name family \"\"%s\"\".\", \"ovrin_names\", family));\n"
      "    end\n"
      "endfunction\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
