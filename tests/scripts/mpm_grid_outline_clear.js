// The background grid's outline belongs to the grid: a clear that drops the grid takes the outline
// out of the view, and the lines the user drew after it stay. The pictures are compared byte for
// byte (the console renders the same scene to the same bytes).
run("lib/assert.js");

var start = GetCurDir();
sys("mkdir -p mpm_grid_outline_clear && rm -f mpm_grid_outline_clear/*");
cd(start + "/mpm_grid_outline_clear");
function same(a, b) {
    sys("cmp -s " + a + " " + b + " && echo '" + a + " " + b + " same' || echo '" + a + " " + b + " differ'");
}
function block() {
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
}
// A grid box above the block (z 1.5 to 2), inside the view of the block seen from +z.
function grid() {
    mpm.SetBackGrid(3, 0.25, [0.5, 0.25, 1.5], [4, 2, 2]);
}
function line() {
    draw.line3d(0.2, 0.2, 1.2, 1.8, 0.8, 1.2);
    draw.commit();
}

block();
view.SaveJpeg("fresh.jpg");
grid();
view.SaveJpeg("grid.jpg");
same("fresh.jpg", "grid.jpg");

// Grid, clear, block: the picture of the block alone.
dyna.Clear();
block();
view.SaveJpeg("cleared.jpg");
same("fresh.jpg", "cleared.jpg");

// Grid set before the block and cleared after it, and a clear twice.
dyna.Clear();
grid();
block();
dyna.Clear();
dyna.Clear();
block();
view.SaveJpeg("cleared_twice.jpg");
same("fresh.jpg", "cleared_twice.jpg");

// The user's line drawn after the grid stays through the clear; the outline goes.
dyna.Clear();
draw.clear();
block();
line();
view.SaveJpeg("line.jpg");
dyna.Clear();
draw.clear();
grid();
line();
dyna.Clear();
block();
view.SaveJpeg("line_after_grid.jpg");
same("line.jpg", "line_after_grid.jpg");
same("fresh.jpg", "line_after_grid.jpg");

// After draw.clear the outline is gone already: a clear removes nothing of the user's new line.
dyna.Clear();
draw.clear();
grid();
draw.clear();
line();
dyna.Clear();
block();
view.SaveJpeg("line_after_draw_clear.jpg");
same("line.jpg", "line_after_draw_clear.jpg");

// A grid drawn again after the clear is shown again.
dyna.Clear();
draw.clear();
block();
grid();
view.SaveJpeg("grid_again.jpg");
same("grid.jpg", "grid_again.jpg");

cd(start);
print("mpm grid outline clear ok");
