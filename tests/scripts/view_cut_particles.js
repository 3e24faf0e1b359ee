// A cut-away drawing through a column of ten spheres: the spheres on the kept side of the plane
// stay in the picture, also those that share a particle element (up to eight particles) with
// spheres on the cut-away side (lib/view_files.py half).
run("lib/assert.js");

var py = "/usr/bin/python3 " + GetSrcDir() + "lib/view_files.py ";
var start = GetCurDir();
sys("mkdir -p view_cut_particles && rm -f view_cut_particles/*");
cd(start + "/view_cut_particles");

sabulo.LineCreate(1, 2, 10, 0, 0, 0.05, 0, 0, 0.95);
view.Rotate(-90, 1, 0, 0);  // z up in the picture
view.Zoom();                // the whole column, 1 m high and 0.1 m wide, framed
view.SaveJpeg("full.jpg");
// The plane z = 0.5: the normal (0, 0, 1) keeps z below it, the normal (0, 0, -1) above it.
view.Cut(0, 0, 0.5, 0, 0, 0, false);
view.SaveJpeg("below.jpg");
view.Cut(0, 0, 0.5, 0, 180, 0, false);
view.SaveJpeg("above.jpg");
sys(py + "half full.jpg below.jpg");
sys(py + "half full.jpg above.jpg");
// The profile shows section polygons, none of a particle; the cut switched off shows them all.
view.Section(0, 0, 0.5, 0, 0, 0, false);
view.SaveJpeg("profile.jpg");
view.Cut(0, 0, 0.5, 0, 0, 0, false);
view.Cut(0, 0, 2, 0, 0, 0, false);
view.SaveJpeg("past.jpg");
sys(py + "same full.jpg past.jpg");
cd(start);
print("view cut particles ok");
