-- Un movimiento borrado deja de sumar en el total mensual de su rubro en el mismo momento
-- (anulados, 3, y eliminados, 22, ya no sumaban). Ver routines/TotalesCajaGas.sql.
DROP TRIGGER IF EXISTS TrgAfterDeleteCajaGas;
DELIMITER $$
CREATE TRIGGER TrgAfterDeleteCajaGas AFTER DELETE ON CajaGas FOR EACH ROW
BEGIN
  IF IFNULL(OLD.Estado NOT IN (3, 22), FALSE) THEN
    CALL SumarTotalCajaGas(OLD.Id_Entidad, OLD.Id_Sucursal, OLD.CODIGO, OLD.FECHA, -OLD.Importe);
  END IF;
END$$
DELIMITER ;
