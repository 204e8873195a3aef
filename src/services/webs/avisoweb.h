#pragma once

#include <QString>
#include <QWidget>

// What a web section shows instead of its page when the page cannot be had: a symbol, a title, a
// line under it and "Reintentar", centred.
class AvisoWeb : public QWidget
{
    Q_OBJECT
public:
    AvisoWeb(const char* simbolo, const QString& titulo, const QString& linea, QWidget* parent = nullptr);

Q_SIGNALS:
    void reintentar();
};
