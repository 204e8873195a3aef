#pragma once

#include <QWidget>

// The toolbar's brand mark: the logo, the edition's name and the test-version badge, in one row that
// keeps its natural size.
class MarcaApp : public QWidget
{
    Q_OBJECT
public:
    explicit MarcaApp(QWidget* parent = nullptr);
};
