#include "model/document/EditableParameter.h"

#include <gtest/gtest.h>

namespace morvo {

TEST(EditableParameter, EqualOnlyWhenEveryFieldIs) {
    EditableParameter a;
    a.featureId = 3;
    a.label = "Height";
    a.unit = "mm";
    a.value = 10;
    a.target.value = EditableParameter::Target::SketchOffset{1, 4, {0, 1}};
    EditableParameter b = a;
    EXPECT_EQ(a, b);

    b.applied = 2;  // only the part already written differs
    EXPECT_NE(a, b);

    b = a;
    b.minimum = 0.0;  // none never equals 0
    EXPECT_NE(a, b);

    b = a;
    b.target.value = EditableParameter::Target::SketchOffset{1, 4, {0, -1}};
    EXPECT_NE(a, b);

    b = a;
    b.target.value = EditableParameter::Target::SketchRadius{1, 4};  // another case, same payload
    EXPECT_NE(a, b);

    b = a;
    a.nudge = EditableParameter::Nudge{7, {1, 0}};
    b.nudge = EditableParameter::Nudge{7, {1, 0}};
    EXPECT_EQ(a, b);
    b.nudge->normal.y = 1e-9;
    EXPECT_NE(a, b);
}

}  // namespace morvo
