-- Un movimiento borrado deja de sumar en el total mensual de su rubro en el mismo momento. Ver
-- routines/TotalesCajaGas.sql.
DROP TRIGGER IF EXISTS TrgAfterDeleteCajaGas;
DELIMITER $$
CREATE TRIGGER TrgAfterDeleteCajaGas AFTER DELETE ON CajaGas FOR EACH ROW
BEGIN
  CALL SumarTotalCajaGas(OLD.Id_Entidad, OLD.Id_Sucursal, OLD.CODIGO, OLD.FECHA,
    -AporteTotalCajaGas(OLD.Estado, OLD.Importe));
END$$
DELIMITER ;
