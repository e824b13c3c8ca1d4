#pragma once
// A maintenance list whose key column and shown columns are data handed to its constructor once,
//
//     : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Marcas de Articulos"),
//           { QStringLiteral("Id_Marca"), { { QStringLiteral("Marca"), QStringLiteral("Marca") } }
//           })
//
// rather than a pair of functions every list writes to return them.

#include "foundation/frmlistaabm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <utility>

// The list's key column and the columns it shows: field name and title, left to right.
struct TColumnasListaABM
{
    QString campoId;
    QList<QPair<QString, QString>> columnas;
};

class TFrmListaABMColumnas : public TFrmListaABM
{
public:
    TFrmListaABMColumnas(QWidget *owner, const QString &caption, TColumnasListaABM columnas)
        : TFrmListaABM(owner, caption)
        , m_columnas(std::move(columnas))
    { }

protected:
    QString CampoId() const final { return m_columnas.campoId; }
    QList<QPair<QString, QString>> Columnas() const final { return m_columnas.columnas; }

private:
    TColumnasListaABM m_columnas;
};
