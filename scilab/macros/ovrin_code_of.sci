// The code of `name` in the table `names` whose first entry has code
// `first`, or [] when the name is not in the table.
function code = ovrin_code_of(name, names, first)
    code = find(names == name);
    if code <> [] then
        code = code(1) - 1 + first;
    end
endfunction
