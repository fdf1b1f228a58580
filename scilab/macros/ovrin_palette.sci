// The toolbox's palette of blocks for Xcos's palette browser, each with its
// icon (images/svg) and its style; added with xcosPalAdd. Returns "" or
// the reason the palette could not be added (Debian's Scilab 6.1.1 refuses
// xcosPalAdd without a running Xcos: a Java link error).
function problem = ovrin_palette()
    problem = "";
    images = fullpath(string(ovrinlib)(1) + "/../images/svg");
    pal = xcosPal("ovrin fuzzy logic");
    for block = ["OVRIN_MF", "OVRIN_COMPLEMENT", "OVRIN_TNORM", "OVRIN_SNORM", "OVRIN_FLS"]
        icon = images + "/" + block + ".svg";
        // The palette icon is drawn by Xcos from the block; the diagram shows the SVG.
        pal = xcosPalAddBlock(pal, block, [], "blockWithLabel;image=file://" + icon);
    end
    if execstr("xcosPalAdd(pal)", "errcatch") <> 0 then
        problem = lasterror();
    end
endfunction
