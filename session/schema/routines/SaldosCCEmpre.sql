-- Saldo de cuenta corriente de una empresa en una entidad, llevado por los disparadores de
-- CCEmpre: cada movimiento suma lo que aporta (un cambio, la diferencia; un borrado lo resta).
-- La fila del saldo se toma primero (antes de escribir el movimiento): los movimientos de una
-- misma cuenta se encolan en ella, en el orden en que llegan, en vez de volver a sumar la cuenta
-- entera, que puede leer una foto sin lo que otro puesto acaba de confirmar y cuesta más a medida
-- que la cuenta crece. La clave única (Id_Emp, Id_Entidad) hace que dos primeros movimientos a la
-- vez den una sola fila: el segundo espera al primero y le suma lo suyo. El estado de la fila es
-- el de la cuenta: ningún movimiento lo cambia. Una moneda NULL deja la de la fila (un movimiento
-- que sale).
DELIMITER $$

-- Antes de insertar un movimiento: toma la fila del saldo o, si la cuenta no la tiene, la crea
-- con los movimientos que ya tiene. Sin el movimiento propio todavía escrito no se espera a otro
-- puesto que espera esta fila: la suma de la cuenta (una lectura con bloqueo dentro de un INSERT)
-- sólo espera a los primeros movimientos ajenos que ya tienen su fila, y éstos terminan sin
-- esperar nada de aquí. Leída después de escribir el propio, dos primeros movimientos a la vez se
-- esperaban uno al otro cada vez que se reintentaban.
DROP PROCEDURE IF EXISTS AsegurarSaldoCCEmpre$$
CREATE PROCEDURE AsegurarSaldoCCEmpre(IN IdEnt BIGINT, IN IdEmp BIGINT, IN Moneda CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DECLARE vFilas INT DEFAULT 0;
  IF IdEnt IS NOT NULL AND IdEmp IS NOT NULL THEN
    SELECT COUNT(*) INTO vFilas FROM CCEmpreInxSaldos
     WHERE Id_Emp = IdEmp AND Id_Entidad = IdEnt FOR UPDATE;
    IF vFilas = 0 THEN
      INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo)
      VALUES (IdEmp, IdEnt, GetIdClaseEmpresa(IdEmp), Moneda, SumaSaldoTotalCCEmpre(IdEnt, IdEmp))
      ON DUPLICATE KEY UPDATE Id_Emp = Id_Emp;
    END IF;
  END IF;
END$$

DROP PROCEDURE IF EXISTS SumarSaldoCCEmpre$$
CREATE PROCEDURE SumarSaldoCCEmpre(IN IdEnt BIGINT, IN IdEmp BIGINT, IN Moneda CHAR(1),
                                   IN Importe DECIMAL(20,9))
  MODIFIES SQL DATA
BEGIN
  DECLARE vFilas INT DEFAULT 0;
  UPDATE CCEmpreInxSaldos
     SET Clase = GetIdClaseEmpresa(IdEmp), Divisa = IFNULL(Moneda, Divisa),
         Saldo = IFNULL(Saldo, 0) + Importe
   WHERE Id_Emp = IdEmp AND Id_Entidad = IdEnt;
  IF ROW_COUNT() = 0 THEN
    -- Sin cambios (la fila ya está así) o sin fila: un movimiento que pasa a otra empresa o
    -- entidad, un borrado. La fila nueva nace con todos los movimientos de la cuenta, éste
    -- incluido; si otro puesto la creó mientras tanto, sólo se le suma lo de este movimiento.
    SELECT COUNT(*) INTO vFilas FROM CCEmpreInxSaldos
     WHERE Id_Emp = IdEmp AND Id_Entidad = IdEnt FOR UPDATE;
    IF vFilas = 0 THEN
      INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo)
      VALUES (IdEmp, IdEnt, GetIdClaseEmpresa(IdEmp), Moneda, SumaSaldoTotalCCEmpre(IdEnt, IdEmp))
      ON DUPLICATE KEY UPDATE Clase = VALUES(Clase), Divisa = IFNULL(Moneda, Divisa),
        Saldo = IFNULL(Saldo, 0) + Importe;
    END IF;
  END IF;
END$$

-- Vuelve a calcular los saldos de la empresa en cada entidad desde sus movimientos (para las
-- verificaciones): toma primero sus filas de saldo, así un movimiento que llega mientras tanto
-- espera y suma después. Una entidad sin movimientos queda en 0; la que no tenía fila la recibe.
DROP PROCEDURE IF EXISTS RecalcularSaldosCCEmpre$$
CREATE PROCEDURE RecalcularSaldosCCEmpre(IN IdEmp BIGINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE vFilas INT DEFAULT 0;
  SELECT COUNT(*) INTO vFilas FROM CCEmpreInxSaldos WHERE Id_Emp = IdEmp FOR UPDATE;
  UPDATE CCEmpreInxSaldos AS S
     SET S.Saldo = SumaSaldoTotalCCEmpre(S.Id_Entidad, IdEmp)
   WHERE S.Id_Emp = IdEmp;
  INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo)
  SELECT IdEmp, C.Id_Entidad, GetIdClaseEmpresa(IdEmp), MAX(C.Divisa),
         SumaSaldoTotalCCEmpre(C.Id_Entidad, IdEmp)
    FROM CCEmpre AS C
   WHERE C.Id_Empresa = IdEmp AND C.Id_Entidad IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM CCEmpreInxSaldos AS S
                      WHERE S.Id_Emp = IdEmp AND S.Id_Entidad = C.Id_Entidad)
   GROUP BY C.Id_Entidad;
END$$

DELIMITER ;
