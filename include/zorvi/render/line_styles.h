#pragma once

// The cap and join styles that a line record holds. Any other value is kept as it is: a cap outside this list draws
// a triangle, a join outside it a bevel.
enum class ZK_Line_Cap_Style : int { none = 0, square = 1, round = 2, triangle = 3 };

enum class ZK_Line_Join_Style : int { miter = 0, bevel = 1, round = 2, triangle = 3, none = 4 };
