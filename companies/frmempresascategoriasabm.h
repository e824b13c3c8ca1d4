#pragma once
// "ABM de Categorias de Empresas": the company categories of every entity, maintained or picked.

#include "foundation/listaabmcolumnas.h"

class QLineEdit;
class QPlainTextEdit;

class TFrmEmpresasCategoriasABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmEmpresasCategoriasABM(QWidget *owner = nullptr);

    platform::Query *MyQEmpresasCat;
    QLineEdit *DBEditCategoria;
    QPlainTextEdit *DBMemoObs;

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    void FilaMovida() override;
};

// Runs the category form standing on the category (the first row when it is not listed); on OK
// the current row's id goes into idCategoria. An empty caption keeps the form's own.
TModalResult MostrarCategoriasEmpresa(const QString &caption, bool modoABM, quint16 &idCategoria);
