#pragma once

#include <QDialog>

class Avisos;
class Catalogo;
class Girando;
class Importacion;
class ListaImportar;
class MisPlaylists;
class Navegacion;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet that turns a client's link into one of the member's playlists: the link is read, the
// songs are matched to the engine's tracks and listed, the DJ drops songs and names the playlist,
// and it is saved without downloading anything. A single song's link closes the sheet and opens the
// search for that song. A link handed over in navigation is read as soon as the sheet shows.
// Closing the sheet, however, stops the read and the matching.
class VistaImportar : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAncho = 760;
    static constexpr int kAltoVacia = 220;
    static constexpr int kAltoConLista = 640;

    explicit VistaImportar(QWidget* parent = nullptr);
    VistaImportar(Catalogo& catalogo, MisPlaylists& mis, Navegacion& nav, Avisos& avisos, QWidget* parent = nullptr);

    Importacion& importacion() const { return *m_importacion; }

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void seguirEstado();
    void ajustarAlto();
    void retraducir();

    Importacion* m_importacion;
    bool m_mostrada = false;

    QLabel* m_titulo;
    QLabel* m_explicacion;
    QLineEdit* m_enlace;
    QPushButton* m_leer;
    QLabel* m_error;
    QWidget* m_conLista;
    QLineEdit* m_nombre;
    QLabel* m_cuenta;
    Girando* m_girando;
    QLabel* m_notaTidal;
    ListaImportar* m_lista;
    QLabel* m_pie;
    QPushButton* m_cancelar;
    QPushButton* m_guardar;
};
