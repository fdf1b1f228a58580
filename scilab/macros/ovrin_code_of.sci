// The code of `name` among `names` (exact match) from the matching entry of
// `codes`, as ovrin_names gives them, or [] when the name is not there.
function code = ovrin_code_of(name, names, codes)
    code = find(names == name);
    if code <> [] then
        code = codes(code(1));
    end
endfunction
