/*
 * Builds the C source of a program that runs many generated systems, writes the binary samples it
 * reads and parses the binary results it leaves. The caller compiles the source and runs it with
 * the samples path and the results path between the writing and the reading. The results carry no
 * names or sizes, so all three functions must get the same cases in the same order. Numbers are
 * raw ints and doubles in the machine's own layout, which keeps every bit for exact comparison.
 */
#include "compiled_batch.h"

#include <fstream>

namespace ovrin::codegen::testing {

std::string batch_program(const std::vector<BatchCase> &cases) {
  std::string s = "#include <stdio.h>\n#include <stdlib.h>\n\n";
  for (const auto &c : cases) s += "#include \"" + c.function + ".c\"\n";
  s += "\ntypedef int (*entry_fn)(const double *, double *);\n"
       "struct entry { entry_fn eval; entry_fn firing; int nin, nout, nrules; };\n"
       "static const struct entry entries[] = {\n";
  // A case named sys0 with 2 inputs, 1 output and 3 rules becomes {sys0, sys0_firing, 2, 1, 3}.
  for (const auto &c : cases)
    s += "    {" + c.function + ", " + c.function + "_firing, " + std::to_string(c.nin) + ", " +
         std::to_string(c.nout) + ", " + std::to_string(c.nrules) + "},\n";
  // The buffers limit a case to 16 inputs, 16 outputs and 64 rules, which the caller must check. y
  // is refilled before each call so that unwritten outputs show; to_string keeps six decimals,
  // enough for kUntouched to come back with the same bits. f is not refilled, so strengths count
  // only when the firing code is 0.
  s += "};\n\n"
       "int main(int argc, char **argv)\n{\n"
       "    FILE *in, *out;\n"
       "    size_t e, k;\n"
       "    double x[16], y[16], f[64];\n"
       "    if (argc != 3) return 2;\n"
       "    in = fopen(argv[1], \"rb\");\n"
       "    out = fopen(argv[2], \"wb\");\n"
       "    if (!in || !out) return 2;\n"
       "    for (e = 0; e < sizeof entries / sizeof entries[0]; ++e) {\n"
       "        int count, s, code;\n"
       "        if (fread(&count, sizeof count, 1, in) != 1) return 3;\n"
       "        for (s = 0; s < count; ++s) {\n"
       "            if (fread(x, sizeof x[0], (size_t)entries[e].nin, in) != (size_t)entries[e].nin) return 3;\n"
       "            for (k = 0; k < 16; ++k) y[k] = " + std::to_string(kUntouched) + ";\n"
       "            code = entries[e].eval(x, y);\n"
       "            fwrite(&code, sizeof code, 1, out);\n"
       "            fwrite(y, sizeof y[0], (size_t)entries[e].nout, out);\n"
       "            code = entries[e].firing(x, f);\n"
       "            fwrite(&code, sizeof code, 1, out);\n"
       "            fwrite(f, sizeof f[0], (size_t)entries[e].nrules, out);\n"
       "        }\n"
       "    }\n"
       "    return fclose(out) == 0 ? 0 : 4;\n}\n";
  return s;
}

void write_samples(const std::string &path, const std::vector<BatchCase> &cases) {
  std::ofstream file(path, std::ios::binary);
  for (const auto &c : cases) {
    // Six doubles with nin 2 give a count of 3. The size must be a multiple of nin, or the
    // leftover doubles would shift every later case; nin 0 gives 0 instead of a division by zero.
    const std::int32_t count = c.nin ? static_cast<std::int32_t>(c.samples.size() / static_cast<std::size_t>(c.nin)) : 0;
    file.write(reinterpret_cast<const char *>(&count), sizeof count);
    file.write(reinterpret_cast<const char *>(c.samples.data()),
               static_cast<std::streamsize>(c.samples.size() * sizeof(double)));
  }
}

std::vector<std::vector<SampleResult>> read_results(const std::string &path,
                                                    const std::vector<BatchCase> &cases) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::vector<SampleResult>> all;
  // The length comes from the case, since the program writes no sizes.
  auto read_doubles = [&](std::vector<double> &v, std::int32_t n) {
    v.resize(static_cast<std::size_t>(n));
    file.read(reinterpret_cast<char *>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(double)));
  };
  for (const auto &c : cases) {
    // The same division as in write_samples, so both sides agree on the number of samples.
    std::vector<SampleResult> results(c.nin ? c.samples.size() / static_cast<std::size_t>(c.nin) : 0);
    for (auto &r : results) {
      file.read(reinterpret_cast<char *>(&r.code), sizeof r.code);
      read_doubles(r.outputs, c.nout);
      file.read(reinterpret_cast<char *>(&r.firing_code), sizeof r.firing_code);
      read_doubles(r.firing, c.nrules);
    }
    // A failed read leaves the stream failed, so one check per case is enough. Earlier cases are
    // dropped too, and the caller sees a size that does not match.
    if (!file) return {};
    all.push_back(std::move(results));
  }
  return all;
}

}  // namespace ovrin::codegen::testing
