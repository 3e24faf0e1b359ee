// The picture and image libraries are loaded when a picture is first asked for: a script maps
// none of them until then; a JPEG picture maps the GL stack and libjpeg but not libtiff, a TIFF
// picture libtiff, and both read back. A second console draws the same pictures in the other
// order, byte for byte the same. A console that cannot load a library refuses each picture
// naming it, writes nothing, keeps an existing file and goes on (data/picture_libraries_missing.js,
// run with an empty file named as the library ahead on its library path).
run("lib/assert.js");

var py = "/usr/bin/python3 " + GetSrcDir() + "lib/view_files.py ";
var start = GetCurDir();
sys("mkdir -p picture_libraries && rm -rf picture_libraries/*");
cd(start + "/picture_libraries");

// The libraries of this console found in its maps, each present or "no-" before it.
function mapped(when) {
    sys("printf '" + when + ":'; for l in OpenGL EGL GLEW GLU jpeg tiff; do " +
        "if grep -q -E \"/lib$l[.]so\" /proc/$PPID/maps; then printf ' %s' $l; else printf ' no-%s' $l; fi; " +
        "done; echo");
}
mapped("at start");

kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1);
view.Rotate(30, 1, 1, 0);
view.SaveJpeg("first.jpg");
mapped("after a JPEG picture");
sys(py + "size first.jpg");
sys(py + "corner first.jpg");
view.SaveTiff("then.tif");
mapped("after a TIFF picture");
sys(py + "size then.tif");

// The other order in a console of its own: the TIFF first, then the JPEG.
var console = "\"$(readlink /proc/$PPID/exe)\" ";
var data = GetSrcDir() + "data/picture_libraries_missing.js";
sys("mkdir -p other && cd other && echo 'var what = \"tiff-first\";' > what.js && " + console + "what.js " + data +
    " > out.txt 2>&1; echo \"other order status $?\"; grep '^other order' out.txt");
sys("cmp -s first.jpg other/first.jpg && echo 'JPEG same in both orders' || echo 'JPEG differs'");
sys("cmp -s then.tif other/then.tif && echo 'TIFF same in both orders' || echo 'TIFF differs'");

// Each library in turn an empty file ahead on the library path of a console of its own, and
// libjpeg once a library of its name without its functions (made by the C compiler).
function missing(soname, what, make) {
    sys("rm -rf m && mkdir -p m/lib && " + (make || ": > m/lib/" + soname) + " && cd m && echo 'var what = \"" + what +
        "\";' > what.js && LD_LIBRARY_PATH=$PWD/lib " + console + "what.js " + data + " > out.txt 2>&1; " +
        "echo \"missing " + what + " status $?\"; grep -E '^(refused|kept|absent|after)' out.txt");
}
missing("$TOVRIX_SONAME_JPEG", "jpeg");
missing("$TOVRIX_SONAME_TIFF", "tiff");
missing("$TOVRIX_SONAME_EGL", "view");
missing("$TOVRIX_SONAME_JPEG", "jpeg", "printf '' | cc -shared -x c - -o m/lib/$TOVRIX_SONAME_JPEG -Wl,-soname,$TOVRIX_SONAME_JPEG");
cd(start);
print("picture libraries ok");
