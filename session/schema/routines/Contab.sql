-- Funciones de la contabilidad: nombres de cuentas y asientos, la cuenta de cada objeto según
-- sus imputaciones (la fila viva más nueva de la entidad; NULL si no hay) y los vínculos con
-- comprobantes. Se crean después de las tablas que leen.
DELIMITER //
DROP FUNCTION IF EXISTS GetDescripcionCuentaContab //
CREATE FUNCTION GetDescripcionCuentaContab(IdCtaContab BIGINT)
  RETURNS VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT C.Descripcion FROM ContabCuentas AS C WHERE C.Id_CuentaContab = IdCtaContab);
END //

DROP FUNCTION IF EXISTS GetCodigoCuentaContab //
CREATE FUNCTION GetCodigoCuentaContab(IdCtaContab BIGINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT C.Codigo FROM ContabCuentas AS C WHERE C.Id_CuentaContab = IdCtaContab);
END //

DROP FUNCTION IF EXISTS GetNroAsientoContab //
CREATE FUNCTION GetNroAsientoContab(IdAsiento BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT A.NroAsiento FROM ContabAsientos AS A WHERE A.Id_Asiento = IdAsiento);
END //

DROP FUNCTION IF EXISTS GetConceptoAsientoContab //
CREATE FUNCTION GetConceptoAsientoContab(IdAsiento BIGINT)
  RETURNS VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Concepto FROM ContabAsientos AS A WHERE A.Id_Asiento = IdAsiento);
END //

DROP FUNCTION IF EXISTS GetIdCuentaCompraArticulo //
CREATE FUNCTION GetIdCuentaCompraArticulo(IdEnt BIGINT, IdArt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 22 AND I.Id_Objeto = IdArt
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaVentaArticulo //
CREATE FUNCTION GetIdCuentaVentaArticulo(IdEnt BIGINT, IdArt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab2 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 22 AND I.Id_Objeto = IdArt
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaIVADebito //
CREATE FUNCTION GetIdCuentaIVADebito(IdEnt BIGINT, IdTasa TINYINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 1 AND I.Id_Objeto = IdTasa
            AND I.Codigo LIKE '%IVAdf%'
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaIVACredito //
CREATE FUNCTION GetIdCuentaIVACredito(IdEnt BIGINT, IdTasa TINYINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 1 AND I.Id_Objeto = IdTasa
            AND I.Codigo LIKE '%IVAcf%'
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaPercCompra //
CREATE FUNCTION GetIdCuentaPercCompra(IdEnt BIGINT, IdTributo TINYINT, IdProvincia TINYINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 2
            AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaPercVenta //
CREATE FUNCTION GetIdCuentaPercVenta(IdEnt BIGINT, IdTributo TINYINT, IdProvincia TINYINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab2 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 2
            AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaRetPagos //
CREATE FUNCTION GetIdCuentaRetPagos(IdEnt BIGINT, IdTributo TINYINT, IdProvincia TINYINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 3
            AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaRetCobros //
CREATE FUNCTION GetIdCuentaRetCobros(IdEnt BIGINT, IdTributo TINYINT, IdProvincia TINYINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab2 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 3
            AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaCptosNoGravados //
CREATE FUNCTION GetIdCuentaCptosNoGravados(IdEnt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 4
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaProveedor //
CREATE FUNCTION GetIdCuentaProveedor(IdEnt BIGINT, IdEmp BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 21 AND I.Id_Objeto = IdEmp
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaCliente //
CREATE FUNCTION GetIdCuentaCliente(IdEnt BIGINT, IdEmp BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 20 AND I.Id_Objeto = IdEmp
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaBanco //
CREATE FUNCTION GetIdCuentaBanco(IdEnt BIGINT, IdEmpBco BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 31 AND I.Id_Objeto = IdEmpBco
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaChequesRecibidos //
CREATE FUNCTION GetIdCuentaChequesRecibidos(IdEnt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 42
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCuentaCaja //
CREATE FUNCTION GetIdCuentaCaja(IdEnt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
          WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 30
            AND NOT (I.Estado = 22)
          ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCtaDefCptosCompra //
CREATE FUNCTION GetIdCtaDefCptosCompra(IdEnt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT CD.Id_CtaDefCptosCompra FROM ContabDatos AS CD
          WHERE CD.Id_Entidad = IdEnt AND NOT (CD.Estado = 22) LIMIT 1);
END //

DROP FUNCTION IF EXISTS GetIdCtaDefCptosVenta //
CREATE FUNCTION GetIdCtaDefCptosVenta(IdEnt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT CD.Id_CtaDefCptosVenta FROM ContabDatos AS CD
          WHERE CD.Id_Entidad = IdEnt AND NOT (CD.Estado = 22) LIMIT 1);
END //

DROP FUNCTION IF EXISTS ComprobanteEnAsientoContable //
CREATE FUNCTION ComprobanteEnAsientoContable(IdComp BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM ContabRAsientosComprobantes AS R
                 WHERE R.Id_Comp = IdComp AND NOT (R.Estado = 22));
END //

DROP FUNCTION IF EXISTS GetIdCuentaPadre //
CREATE FUNCTION GetIdCuentaPadre(Nivel TINYINT, IdCta BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  IF Nivel < 1 OR Nivel > 14 THEN
    RETURN 0;
  END IF;
  RETURN (SELECT ELT(Nivel, C.Id_CCPadre1, C.Id_CCPadre2, C.Id_CCPadre3, C.Id_CCPadre4,
                      C.Id_CCPadre5, C.Id_CCPadre6, C.Id_CCPadre7, C.Id_CCPadre8, C.Id_CCPadre9,
                      C.Id_CCPadre10, C.Id_CCPadre11, C.Id_CCPadre12, C.Id_CCPadre13,
                      C.Id_CCPadre14)
          FROM ContabCuentas AS C WHERE C.Id_CuentaContab = IdCta);
END //

DELIMITER ;
