#pragma once
// The workstation's own choices per entity, branch and point of sale, kept in the settings store
// under the product's root key:
//   root + "Ent_" e                  only sub-keys
//   root + "Ent_" e + "\Suc_" s      default points of sale and deposits, layout folder
//   root + "Ent_" e + "\PtoVta_" p   layout and PDF folders, certificate, test mode, and per
//                                    voucher type t the printer slot, preview and PDF choice
// Getters never create a key: a key that is not there reads as the empty value (0, false, empty
// text) and setters do nothing then. Everything reads the settings object KZWinReg; without it
// the getters give their empty values.

#include <QString>
#include <QtGlobal>

// ---- Branch values ------------------------------------------------------------------------
// A value missing from an existing branch key reads as its default (1 for the points of sale).
// A stored 0 means that no point of sale is chosen.

void SetRegDefaultIdPtoVta(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);
void SetRegDefaultIdPtoVtaFacturacionGral(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);
void SetRegDefaultIdPtoVtaFacturacionGralServicios(
    qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);
void SetRegDefaultIdPtoVtaFacturacionFEx(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);
void SetRegDefaultIdPtoVtaRemitos(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);
void SetRegDefaultIdPtoVtaRecibosX(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);
void SetRegDefaultIdPtoVtaProyectos(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad);

qint64 GetRegDefaultIdPtoVta(qint64 idSucursal, qint64 idEntidad);
qint64 GetRegDefaultIdPtoVtaFacturacionGral(qint64 idSucursal, qint64 idEntidad);
qint64 GetRegDefaultIdPtoVtaFacturacionGralServicios(qint64 idSucursal, qint64 idEntidad);
qint64 GetRegDefaultIdPtoVtaFacturacionFEx(qint64 idSucursal, qint64 idEntidad);
qint64 GetRegDefaultIdPtoVtaRemitos(qint64 idSucursal, qint64 idEntidad);
qint64 GetRegDefaultIdPtoVtaRecibosX(qint64 idSucursal, qint64 idEntidad);
qint64 GetRegDefaultIdPtoVtaProyectos(qint64 idSucursal, qint64 idEntidad);

// The layout folder of the current entity's current branch; the program's folder (with a final
// separator) when empty; empty when the branch key is not there.
QString GetDefaultFormsPath();
// Written with a final separator.
void SetDefaultFormsPath(const QString &carpeta);

// ---- Point-of-sale values of the current entity --------------------------------------------

// Printer slot, preview and PDF choice of a voucher type; a missing value is written with its
// default (0, true, false) at the first read.
quint8 GetPrnTipoCmp(qint64 idPtoVta, int tipo);
bool GetPrnTipoCmpPrev(qint64 idPtoVta, int tipo);
bool GetPrnTipoCmpPDF(qint64 idPtoVta, int tipo);
void SetPrnTipoCmp(qint64 idPtoVta, int tipo, quint8 slot);
void SetPrnTipoCmpPrev(qint64 idPtoVta, int tipo, bool previsualizar);
void SetPrnTipoCmpPDF(qint64 idPtoVta, int tipo, bool pdf);
// The chosen printer's name, kept beside its slot ("PrnTipoCmpNombre_" + type): a printer
// installed or removed later shifts the slots, the name stays. Empty when never chosen.
QString GetPrnTipoCmpNombre(qint64 idPtoVta, int tipo);
void SetPrnTipoCmpNombre(qint64 idPtoVta, int tipo, const QString &nombre);

// The stored text; the program's folder (with a final separator) when it is empty.
QString GetFormsPath(qint64 idPtoVta);
QString GetCrtFE(qint64 idPtoVta);
QString GetPDFPath(qint64 idPtoVta);
// The text is written as given.
void SetFormsPath(qint64 idPtoVta, const QString &carpeta);
void SetCrtFE(qint64 idPtoVta, const QString &archivo);
void SetPDFPath(qint64 idPtoVta, const QString &carpeta);
// The tax agency's testing services; false when the key or the value is not there.
bool GetTestFE(qint64 idPtoVta);
void SetTestFE(qint64 idPtoVta, bool prueba);

// Zoom percentage of voucher previews (100 written at the first read); 0 without the root key.
quint8 GetZoomReportsComprobantes();

// ---- Defaults of the workstation for the current entity and branch --------------------------
// The stored point of sale when it is not 0; otherwise the entity's lowest point of sale that is
// neither annulled nor deleted.

qint64 GetDefaultIdPtoVta();
qint64 GetDefaultIdPtoVtaFacturacion();
qint64 GetDefaultIdPtoVtaFacturacionServicios();
qint64 GetDefaultIdPtoVtaFEx();
qint64 GetDefaultIdPtoVtaRemitos();
qint64 GetDefaultIdPtoVtaRecibosX();
qint64 GetDefaultIdPtoVtaProyectos();

// ---- Tree maintenance ---------------------------------------------------------------------

void CrearRegEntidad(qint64 idEntidad);
// Creates the branch key and writes every missing value with its default.
void InicializarRegSucursal(qint64 idSucursal, qint64 idEntidad);
// The same for a point of sale, with the three values of every voucher type; nothing when the
// voucher types cannot be read.
void InicializarRegPtoVta(qint64 idPtoVta, qint64 idEntidad);
// Start-up preparation: moves older point-of-sale keys, prepares the current entity and branch
// and every live point of sale of the entity (with its numerators), and makes the standard row
// filter use this workstation's default point of sale. Nothing without the main data module.
// False when the entity has no live point of sale (the caller offers to create one).
bool InicializarRegistroPtosVta();
// Moves point-of-sale keys that older installations kept under the current branch to the
// entity, unless the entity already has that point of sale's key.
void MoverRegPtosVtaAEntidad();
// When the tree of the product's earlier root exists, it replaces the current tree whole.
void MigrarRaizRegistro();
// The earlier root ("Software\" maker "\" product "\").
QString RaizRegistroAnterior();
// Writes the entity's sub-tree to a registry export file (".reg", the registry editor's format).
// An empty name does nothing (true). False, after telling the user, when it cannot be written.
bool ExportarRegEntidad(const QString &archivo, qint64 idEntidad);
