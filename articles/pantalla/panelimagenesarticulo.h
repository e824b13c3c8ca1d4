#pragma once
// The pictures tab of the article master form: one picture of the article at a time, added from
// a JPEG file, deleted, made the active one, and shown at full size.

#include "articles/imagenesarticulo.h"
#include "foundation/qtwidgetsfwd.h"

#include <QImage>
#include <QWidget>

class TPanelImagenesArticulo : public QWidget
{
    Q_OBJECT
public:
    explicit TPanelImagenesArticulo(QWidget *padre = nullptr);

    QGroupBox *GrpImagen; // caption: "2 de 3", or "Sin Imagenes"
    QLabel *ImgArticulo;
    QCheckBox *ChkActiva;
    QPushButton *BtnAgregar, *BtnBorrar, *BtnVer, *BtnPrimero, *BtnAnterior, *BtnSiguiente,
        *BtnUltimo;

    // Reopens the pictures of the article (0: none); `titulo` heads the full-size view.
    void Cargar(qint64 idArticulo, const QString &titulo);
    // The picture shown (0 when none) and the list behind it.
    qint64 IdImagenActual() const;
    const QVector<TImagenArticulo> &Imagenes() const { return m_imagenes; }

    void Agregar();
    void Borrar();
    void Ver();
    void MostrarEnDialogo(const QImage &imagen);
    void Mover(int posicion);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Mostrar();
    void Escalar();
    qint64 m_idArticulo = 0;
    QString m_titulo;
    QVector<TImagenArticulo> m_imagenes;
    int m_actual = -1;
    QImage m_imagen; // the picture shown
};
