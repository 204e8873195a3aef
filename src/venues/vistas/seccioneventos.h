#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class CopiaPerfil;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The venue's dated events: day, time, title and a short description, in the list's order. Edits
// the host's copy. An event whose date could not be read shows today and keeps what came until the
// DJ picks a day.
class SeccionEventos : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionEventos(CopiaPerfil& p, QWidget* parent = nullptr);
    ~SeccionEventos() override;

    static constexpr qsizetype maximo = 12;

    struct Bloque
    {
        QWidget* raiz = nullptr;
        QString id;
        QDateEdit* fecha = nullptr;
        QLineEdit* hora = nullptr;
        QLineEdit* titulo = nullptr;
        QToolButton* borrar = nullptr;
        QLineEdit* desc = nullptr;
    };
    qsizetype bloques() const { return m_bloques.size(); }
    const Bloque& bloque(qsizetype i) const { return m_bloques.at(i); }
    QPushButton* botonAnadir() const { return m_anadir; }

private:
    void refrescar();
    void rehacer();
    Bloque nuevoBloque(qsizetype i);

    CopiaPerfil& m_p;
    QVBoxLayout* m_lista;
    QPushButton* m_anadir;
    QList<Bloque> m_bloques;
};
