#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class Girando;
class PluginVDJ;
class PuenteVDJ;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVariantAnimation;

// The booth plugin's notice: one or two lines on what goes on (missing or old plugin, the steps of an
// install, its end or failure), an icon for the step and the actions that fit the moment. It is there
// only while the manager says it must show, and takes no room otherwise; it keeps no state.
class AvisoPluginVDJ : public QWidget
{
    Q_OBJECT
public:
    // `columna`: the buttons under the text, for narrow hosts.
    explicit AvisoPluginVDJ(bool columna = false, QWidget* parent = nullptr);
    AvisoPluginVDJ(bool columna, PluginVDJ& pl, PuenteVDJ& p, QWidget* parent = nullptr);

    bool columna() const { return m_columna; }
    // Coming and going slide and fade; tests switch that off for the whole program.
    static void setAnimar(bool animar);

    // What it shows now, for tests: the step's symbol (empty while the spinner turns), the lines of
    // text in order, and the buttons' titles in order.
    QString simbolo() const { return m_simbolo; }
    QStringList lineas() const;
    QStringList botones() const;
    QPushButton* boton(const QString& titulo) const;
    bool girando() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void ponerTexto(QLabel* l, const QString& texto);
    void ajustarLinea(QLabel* l);
    void poner();
    void ponerPresencia();
    void irse(bool seVa);
    QPushButton* nuevoBoton(const char* nombre, int tipo);

    const bool m_columna;
    PluginVDJ& m_pl;
    PuenteVDJ& m_p;
    QString m_simbolo;
    QLabel* m_icono = nullptr;
    Girando* m_girando = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_linea = nullptr;
    QLabel* m_advertencia = nullptr;
    QHBoxLayout* m_botones = nullptr;
    QPushButton* m_principal = nullptr;
    QPushButton* m_queEs = nullptr;
    QPushButton* m_ahoraNo = nullptr;
    QPushButton* m_cerrarVDJ = nullptr;
    QPushButton* m_probar = nullptr;
    QPushButton* m_cerrar = nullptr;
    QPointer<QVariantAnimation> m_animacion;
};
