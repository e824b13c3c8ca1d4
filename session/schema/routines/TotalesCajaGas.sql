-- Total mensual de un rubro de caja en una sucursal, llevado por los disparadores de CajaGas:
-- cada movimiento suma lo que aporta (un cambio, la diferencia; un borrado lo resta). La clave
-- única hace que dos primeros movimientos del mes a la vez den una sola fila: el segundo espera al
-- primero y le suma lo suyo. La fila queda tomada hasta que termina la transacción del movimiento,
-- así que quien la lee después de escribir el suyo ve lo que suman los demás ya confirmados.
-- Anulados (3), eliminados (22) y los que no tienen estado no suman: los disparadores no llaman
-- por ellos.
DELIMITER $$

-- Movimientos sin entidad, sucursal, fecha o rubro (CODIGO NULL o 0) no suman en ningún total.
-- Los parámetros no se llaman como las columnas: dentro de la sentencia, el parámetro ganaría.
DROP PROCEDURE IF EXISTS SumarTotalCajaGas$$
CREATE PROCEDURE SumarTotalCajaGas(IN IdEnt BIGINT, IN IdSuc SMALLINT, IN CodRubro INT,
                                   IN FechaMov DATE, IN Monto DECIMAL(20,9))
  MODIFIES SQL DATA
BEGIN
  IF IdEnt IS NOT NULL AND IdSuc IS NOT NULL AND IFNULL(CodRubro, 0) <> 0
     AND FechaMov IS NOT NULL AND Monto <> 0 THEN
    INSERT INTO CajaGasTotalesMes (Id_Entidad, Id_Sucursal, CODIGO, Mes, Importe)
    VALUES (IdEnt, IdSuc, CodRubro, FechaMov - INTERVAL (DAYOFMONTH(FechaMov) - 1) DAY, Monto)
    ON DUPLICATE KEY UPDATE Importe = Importe + Monto;
  END IF;
END$$

DELIMITER ;
