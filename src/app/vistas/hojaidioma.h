#pragma once

#include "app/idioma.h"

#include <QDialog>

// The first-run question: which language the program should use. Bilingual and fixed (never looked
// up), closed only by choosing.
class HojaIdioma : public QDialog
{
    Q_OBJECT
public:
    explicit HojaIdioma(Idioma& idioma = Idioma::shared(), QWidget* parent = nullptr);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    Idioma& m_idioma;
};
