// Copying the non-topological attributes of one element record to another: model, state,
// group, flags, force factor, material block, material numbers, joint sets, strain, stress and
// the state means. Node, face and sub-cell tables, volume shares, id and list links stay.
#pragma once

struct BlockElement;

void CopyElementAttributes(const BlockElement* source, BlockElement* target);
