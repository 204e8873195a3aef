#pragma once

class QWidget;

// A piece of screen that one part lends another's screen: made anew each time that screen is built,
// and owned by it.
class Pieza
{
public:
    virtual ~Pieza() = default;
    virtual QWidget* crear() = 0;
};
