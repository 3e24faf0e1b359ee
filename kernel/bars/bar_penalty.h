// Bar-block penalty passes outside the bar step.
#pragma once

// A bar node inside a live element is pushed out through its nearest exposed face.
void Bar_Node_Block_Penalty();
// A bar segment crossing the exposed face of an element that most faces it is pushed out.
void Block_Bar_Segment_Penalty();
