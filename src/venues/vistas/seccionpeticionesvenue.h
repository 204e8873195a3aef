#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class Catalogo;
class CopiaPerfil;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// How the venue's public request page looks and what it takes: title, music and karaoke, the page
// colour, the karaoke filler, tips and the venue's own filter. Edits the host's copy (its request
// settings and three fields of the profile); the host saves it. The amounts typed are kept as typed
// while the section lives; only a text with exactly three numbers reaches the copy.
class SeccionPeticionesVenue : public QWidget
{
    Q_OBJECT
public:
    SeccionPeticionesVenue(CopiaPerfil& p, Catalogo& cat, QWidget* parent = nullptr);
    ~SeccionPeticionesVenue() override;

    // "#rrggbb" in lower case, each sRGB component × 255 cut towards zero; opacity dropped.
    static QString hex(const QColor& color);
    // The three amounts of a typed text, read in the C locale, finite numbers only; nothing for any
    // other count.
    static std::optional<QList<double>> montosDe(const QString& texto);

    // The colour the picker shows: the stored one, else the accent.
    QColor colorVisto() const;
    // What choosing a colour in the picker does.
    void elegirColor(const QColor& color);
    // The filler menu as it would open now (rebuilt on every opening).
    QMenu* menuRelleno() const;

    QLineEdit* campoTitulo() const { return m_titulo; }
    QCheckBox* interruptorMusica() const { return m_musica; }
    QCheckBox* interruptorKaraoke() const { return m_karaoke; }
    QPushButton* botonColor() const { return m_color; }
    QPushButton* botonColorVireluna() const { return m_deVireluna; }
    QToolButton* botonRelleno() const { return m_relleno; }
    QCheckBox* interruptorPropinas() const { return m_propinas; }
    QLineEdit* campoPaypal() const { return m_paypal; }
    QLineEdit* campoAth() const { return m_ath; }
    QLabel* notaAth() const { return m_notaAth; }
    QLabel* etiquetaMontos() const { return m_etiquetaMontos; }
    QLineEdit* campoMontos() const { return m_montos; }
    QLineEdit* campoGeneros() const { return m_generos; }
    QLineEdit* campoPalabras() const { return m_palabras; }
    QCheckBox* interruptorClean() const { return m_clean; }

private:
    void refrescar();
    void llenarMenu();
    void abrirSelector();

    CopiaPerfil& m_p;
    Catalogo& m_cat;
    QString m_textoMontos;
    QLineEdit* m_titulo;
    QCheckBox* m_musica;
    QCheckBox* m_karaoke;
    QPushButton* m_color;
    QPushButton* m_deVireluna;
    QToolButton* m_relleno;
    QMenu* m_menu;
    QCheckBox* m_propinas;
    QWidget* m_bloquePropinas;
    QLineEdit* m_paypal;
    QWidget* m_filaAth;
    QLineEdit* m_ath;
    QLabel* m_notaAth;
    QLabel* m_etiquetaMontos;
    QLineEdit* m_montos;
    QLineEdit* m_generos;
    QLineEdit* m_palabras;
    QCheckBox* m_clean;
};
