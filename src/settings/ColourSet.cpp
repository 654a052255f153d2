/*
 * Holds the default colours and the bounds-checked access by element number.
 */
#include "settings/ColourSet.h"

CColourSet::CColourSet()
    : m_colours{Rgb(0, 0, 0),     Rgb(0, 112, 112), Rgb(0, 255, 255), Rgb(128, 128, 128),
                Rgb(255, 255, 0), Rgb(0, 255, 0),   Rgb(255, 0, 0)}
{
}

Colour CColourSet::GetColour(int element) const
{
    // An element outside 0 to 6 reads as 0, which is black.
    if (element < 0 || element >= kElementCount)
        return 0;
    return m_colours[element];
}

void CColourSet::SetColour(int element, Colour colour)
{
    if (element < 0 || element >= kElementCount)
        return;
    m_colours[element] = colour;
}
