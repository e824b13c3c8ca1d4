#pragma once
// "Articulos - Variantes": new articles from base articles and the ticked variants of a group,
// previewed before they are created.

#include "articles/articulosvariantes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmArticulosABMConVariantes : public QDialog
{
    Q_OBJECT
public:
    // ids: the base articles, digits and commas only.
    explicit TFrmArticulosABMConVariantes(const QString &ids, QWidget *owner = nullptr);

    QTableWidget *GrdBases; // "Articulos a Base"
    QComboBox *CboGrupos; // "Grupo de Variantes :"
    QGroupBox *GrpNivel[MaxNivelesVariantes]; // "Variantes Nivel 1" ..
    QPushButton *BtnPrevisualizar;
    QGroupBox *GrpGenerar; // "Articulos a Generar : N"
    QTableWidget *GrdGenerar;
    QPushButton *BtnCrear, *BtnSalir;

    void ElegirGrupo(int indice);
    // The check boxes of a level, in box order.
    QList<QCheckBox *> Casillas(int nivel) const;
    void Previsualizar();
    void CrearArticulos();

private:
    void CasillaPulsada(QCheckBox *casilla, int nivel);
    void MostrarVista();

    QVector<TRArticulo> m_bases;
    QVector<TGrupoVariantes> m_grupos;
    QVector<TItemVariante> m_items;
    QVector<TArticuloVariante> m_filas;
};

// Does nothing for an empty list; refuses anything but digits and commas. Otherwise shows the
// form modally, Enter moving between fields while it is open.
void MostrarArticulosConVariantes(const QString &ids);
