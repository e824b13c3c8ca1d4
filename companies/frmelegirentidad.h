#pragma once
// "Seleccione la Entidad y Sucursal a operar": the choice of the entity and branch a session
// works in (at start-up, after a new log-in and on "Cambiar Entidad-Sucursal"), and the same form
// as a plain picker.

#include "companies/entidades.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QLabel;

class TFrmEntidadesSucursales : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmEntidadesSucursales(const TAlcanceEleccion &alcance, QWidget *owner = nullptr);
    ~TFrmEntidadesSucursales() override;

    platform::Query *MyQEntidades;
    platform::Query *MyQSucursales;
    platform::DataGrid *DBGridEntidades;
    platform::DataGrid *DBGridSucursales;
    QLabel *ImgLogo;
    QLabel *JvlblNomSistema;
    QLabel *JvLinkWeb;

    // Opens the entity list (`soloEntidad` not 0: that entity only) and its branches.
    void AbrirListas(qint64 soloEntidad = 0);
    int CantidadEntidades() const;
    int CantidadSucursales() const;
    // Stand on the rows; false when not listed.
    bool LocalizarEntidad(qint64 idEntidad);
    bool LocalizarSucursal(qint32 idSucursal);
    qint64 IdEntidadActual() const;
    qint32 IdSucursalActual() const;

protected:
    bool Validar() override;
    void showEvent(QShowEvent *ev) override;

private:
    void EntidadMovida();

    TAlcanceEleccion m_alcance;
};

// Chooses and activates the working entity and branch. A database without entities first gets
// its first entity (and branch) through the entity form. False when nothing was activated: the
// user gave up, has no entity, or its one branch is not available.
bool ElegirEntidadSucursalActiva();

// After a change of connection: activates the remembered entity and branch when the database has
// them and the user is offered them; otherwise the choice above runs.
bool RestablecerEntidadSucursal(qint64 idEntidad, qint32 idSucursal);

// Picks an entity and branch among all live ones, starting on the given ones; nothing is
// activated. On OK both ids are written back.
TModalResult SeleccionarEntidadSucursal(qint64 &idEntidad, qint16 &idSucursal);
