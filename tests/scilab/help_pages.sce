// The help pages: one per host function, toolbox function, public macro and
// block, each a refentry whose id is its name, with an example that runs
// (examples that draw are run by the headless graphics tests).
exec(getenv("OVRIN_SCILAB_LOADER"), -1);
loadXcosLibs(); loadScicos();
pages_dir = getenv("OVRIN_SCILAB_HELP_PAGES");
failures = 0;
macros = libraryinfo("ovrinlib");
// Overloads (%type_p) are never called by name.
public = macros(part(macros, 1:6) <> "ovrin_" & part(macros, 1) <> "%");
wanted = [ovrin_names("function"), "fls_read", "fls_write", "fls_block_parameters", "fls_eval_packed", ..
          "fls_codegen", ..
          "fls_fcm", "fls_cluster_validity", "fls_subclust", "fls_genfis", "fls_anfis", ..
          public', "ovrin_names", "ovrin_example", "ovrin", "ovrin_from_matlab"];
for name = wanted
    file = pages_dir + "/" + name + ".xml";
    if ~isfile(file) then
        mprintf("FAIL no help page for %s\n", name);
        failures = failures + 1;
        continue;
    end
    text = strcat(mgetl(file), ascii(10));
    if strindex(text, "xml:id=""" + name + """") == [] | strindex(text, "<refname>" + name + "</refname>") == [] then
        mprintf("FAIL %s.xml does not name %s\n", name, name);
        failures = failures + 1;
    end
    [s, e, m, example] = regexp(text, "/<!\[CDATA\[([\s\S]*?)\]\]>/");
    if example == [] then
        mprintf("FAIL %s.xml has no example\n", name);
        failures = failures + 1;
        continue;
    end
    if strindex(example, "fls_plot") <> [] then
        continue;
    end
    code = strsplit(example(1), ascii(10));
    if execstr(code, "errcatch") <> 0 then
        mprintf("FAIL the example of %s: %s\n", name, lasterror());
        failures = failures + 1;
    end
end
all_pages = basename(findfiles(pages_dir, "*.xml"));
extra = setdiff(all_pages, wanted);
if extra <> [] then
    mprintf("FAIL pages of nothing the toolbox has: %s\n", strcat(extra, ", "));
    failures = failures + 1;
end
if failures > 0 then
    exit(1);
end
mprintf("%d help pages checked\n", size(wanted, "*"));
