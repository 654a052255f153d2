// One set of the seven drawing-element colours (day or night).
#pragma once

#include "platform/Colour.h"

// Seven colours in one array, reached either by element number, with a range check, or by named
// accessors whose constant index needs none.
class CColourSet {
public:
    // The order is also that of the constructor's defaults and of the numbers in a colours file,
    // so it must stay. Text is 2: the third number for the night set, the tenth for the day set.
    enum Element { Background, Lines, Text, Ticks, Graphs, Hands1, Hands2, kElementCount };

    CColourSet();
    virtual ~CColourSet() = default;

    Colour GetColour(int element) const;
    void SetColour(int element, Colour colour);  // ignores an element outside 0..6

    Colour GetBackground() const { return m_colours[Background]; }
    Colour GetLines() const { return m_colours[Lines]; }
    Colour GetText() const { return m_colours[Text]; }
    Colour GetTicks() const { return m_colours[Ticks]; }
    Colour GetGraphs() const { return m_colours[Graphs]; }
    Colour GetHands1() const { return m_colours[Hands1]; }
    Colour GetHands2() const { return m_colours[Hands2]; }
    void SetBackground(Colour c) { m_colours[Background] = c; }
    void SetLines(Colour c) { m_colours[Lines] = c; }
    void SetText(Colour c) { m_colours[Text] = c; }
    void SetTicks(Colour c) { m_colours[Ticks] = c; }
    void SetGraphs(Colour c) { m_colours[Graphs] = c; }

private:
    Colour m_colours[kElementCount];
};
