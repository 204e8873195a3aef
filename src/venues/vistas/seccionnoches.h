#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class CopiaPerfil;
class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The nights the DJ plays at a venue: what the public may ask for, the title, how the night recurs,
// its days or date, and the times. Every control writes straight into the host's copy; the rows are
// made again only when nights come or go, so a redraw while the DJ types keeps the cursor.
class SeccionNoches : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionNoches(CopiaPerfil& p, QWidget* parent = nullptr);
    ~SeccionNoches() override;

    // The controls of one night's block.
    struct Bloque
    {
        QWidget* raiz = nullptr;
        QString id;
        QComboBox* tipo = nullptr;
        QLineEdit* titulo = nullptr;
        QToolButton* borrar = nullptr;
        // "una", "semanal", "quincenal", "mensual", in that order.
        QList<QAbstractButton*> recurrencias;
        // "Fecha" (one-off) or "desde" (fortnightly) before the date.
        QLabel* etiquetaFecha = nullptr;
        QDateEdit* fecha = nullptr;
        QLabel* el = nullptr;
        QComboBox* semana = nullptr;
        QComboBox* dia = nullptr;
        QLabel* deCadaMes = nullptr;
        // In the order of orden().
        QList<QToolButton*> dias;
        QLineEdit* desde = nullptr;
        QLineEdit* hasta = nullptr;
        QLabel* texto = nullptr;
    };

    qsizetype bloques() const { return m_bloques.size(); }
    const Bloque& bloque(qsizetype i) const { return m_bloques.at(i); }
    QLabel* vacio() const { return m_vacio; }
    QPushButton* botonAnadir() const { return m_anadir; }

    // One letter per day, 0 Sunday to 6 Saturday, from the language's day names.
    const QStringList& letras() const { return m_letras; }
    // Monday first, Sunday last.
    static QList<int> orden();
    // The language's full name of day 0 (Sunday) to 6.
    static QString nombreDia(int dia);

private:
    void refrescar();
    void rehacer();
    void llenar(Bloque& b, qsizetype i);
    Bloque nuevoBloque(qsizetype i);

    CopiaPerfil& m_p;
    QStringList m_letras;
    QLabel* m_vacio;
    QVBoxLayout* m_lista;
    QPushButton* m_anadir;
    QList<Bloque> m_bloques;
};
