/*
 * Sizes and places children as equal cells. The Calculate methods turn the child count and the
 * constraint into column and row counts and report the space these need; SetCellsAlongAxis then
 * sets cell sizes on the horizontal pass and positions on the vertical one. With a flexible
 * constraint the row count depends on the current width, so the width must be settled before the
 * vertical input is calculated.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Division rounded up: 7 children in columns of 3 need 3. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::LayoutInputs(LayoutInputWords& out) const {
    LayoutGroup::LayoutInputs(out);
    out.Add(startCorner);
    out.Add(startAxis);
    for (float v : {cellSize.x, cellSize.y, spacing.x, spacing.y}) out.Add(v);
    out.Add(constraint);
    out.Add(constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int n = Count();
    int minColumns = 0, preferredColumns = 0;
    const int k = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = k;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, k);
    } else {
        minColumns = 1;
        // Aims for a roughly square grid: 7 children give a root of about 2.65, so 3 columns are
        // preferred.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding.horizontal());
    // Each column is counted with a gap, so the one after the last column is taken off: 3 columns
    // of 100 with spacing 10 need 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = Count();
    const int k = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, k);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = k;
    } else {
        const float width = rectTransform()->rect().width;
        // One spacing is added because the last cell has no gap after it, and the small term
        // absorbs rounding. A width of 320 without padding, cells of 100 and spacing 10 give
        // 330.001 / 110, so 3 columns.
        const int cellsX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        minRows = CeilDiv(n, cellsX);
    }
    const float h = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Cells take their size on the horizontal pass; both axes are placed on the vertical one.
        for (RectTransform* c : children) {
            // With both anchors at one point, the size delta is the child's actual size.
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(cellSize);
        }
        return;
    }
    const Vector2 size = rectTransform()->rect().size();
    int cellsX = 1, cellsY = 1;
    const int k = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = k;
        cellsY = std::max(1, CeilDiv(n, k));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = k;
        cellsX = std::max(1, CeilDiv(n, k));
    } else {
        // A step of zero or less cannot be divided by, so the count is made practically unlimited;
        // the clamps below bring the used cells back to what the children need.
        cellsX = cellSize.x + spacing.x <= 0
                     ? 1000000
                     : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
        cellsY = cellSize.y + spacing.y <= 0
                     ? 1000000
                     : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
    }
    // The corner's value holds two flags: odd values are on the right, 2 and 3 at the bottom.
    // LowerRight, 3, gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // perMain is the number of cells before wrapping, while actualX and actualY cover the
        // occupied block that gets aligned. Five children at 3 per row occupy 3 by 2 cells if at
        // least 2 rows fit.
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMain)));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMain)));
    }
    const Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                           actualY * cellSize.y + (actualY - 1) * spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors within the occupied block: with 3 columns filled from the right, child 0 moves
        // from column 0 to column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace engine::ui
