#include "fitlayout.h"

#include <algorithm>

int RowPaneWidth(int least, int labelWidth, int gap, int buttonWidth)
{
    return std::max(least, labelWidth + gap + buttonWidth);
}

TGroupsLayout GroupsLayout(int available, int firstWidth, int gap, int secondWidth)
{
    return firstWidth + gap + secondWidth <= available ? TGroupsLayout::SideBySide : TGroupsLayout::Stacked;
}

TValueColumns ValueColumns(int stdText, int ownText, int valueText, int padding, int ownLeast, int ownMost)
{
    return {stdText + padding, std::clamp(ownText + padding, ownLeast, std::max(ownLeast, ownMost)),
            valueText + padding};
}
