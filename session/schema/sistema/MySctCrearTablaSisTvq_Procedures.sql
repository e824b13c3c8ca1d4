-- Procedimientos almacenados de la base de una empresa.

DELIMITER $$

-- Inicialización por entidad y punto de venta --------------------------------------------------

DROP PROCEDURE IF EXISTS InicTasasIVA$$
CREATE PROCEDURE InicTasasIVA(IN IdEnt BIGINT)
  MODIFIES SQL DATA
BEGIN
  DELETE FROM TasasIVA WHERE Id_Entidad = IdEnt;
  INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES
    (1, IdEnt, 'No Gravado', 0, TRUE),
    (2, IdEnt, 'Exento', 0, TRUE),
    (3, IdEnt, 'IVA 0%', 0, TRUE),
    (4, IdEnt, 'IVA 10.5%', 10.5, TRUE),
    (5, IdEnt, 'IVA 21%', 21, TRUE),
    (6, IdEnt, 'IVA 27%', 27, TRUE),
    (8, IdEnt, 'IVA 5%', 5, TRUE),
    (9, IdEnt, 'IVA 2.5% Ley 32978', 2.5, TRUE);
END$$

DROP PROCEDURE IF EXISTS InicNumeradoresComprobantes$$
CREATE PROCEDURE InicNumeradoresComprobantes(IN IdPtoVta INT)
  MODIFIES SQL DATA
BEGIN
  -- El catálogo de tipos de la propia base es el mismo que el de kztables.
  DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = IdPtoVta;
  INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Nombre, NombreAbreviado, Activo, Grupo)
  SELECT IdPtoVta, T.Tipo, T.Nombre, T.NombreAbreviado, T.Activo, T.Grupo
  FROM TiposComprobantes AS T
  ORDER BY T.Tipo;
END$$

DROP PROCEDURE IF EXISTS IncProxNroComprobante$$
CREATE PROCEDURE IncProxNroComprobante(IN IdPtoVta INT, IN TipoComp SMALLINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE vProx BIGINT;
  SET vProx = GetProxNroTipoComprobante(IdPtoVta, TipoComp);
  UPDATE NumeradoresComprobantes
     SET ProximoNro = IFNULL(vProx, 0) + 1
   WHERE Id_PtoVta = IdPtoVta AND Tipo = TipoComp;
END$$

DROP PROCEDURE IF EXISTS NumerarComprobanteAlFinal$$
CREATE PROCEDURE NumerarComprobanteAlFinal(IN IdComp INT, IN IdEnt BIGINT, IN IdSuc SMALLINT,
                                           IN IdPtoVta INT, IN TipoComp SMALLINT,
                                           IN T1 SMALLINT, IN T2 SMALLINT, IN T3 SMALLINT,
                                           IN Controlar BOOL, IN Movs TEXT,
                                           IN Articulos TEXT, IN FechaArticulos DATE,
                                           IN IdTmpComp BIGINT,
                                           IN FechaEmpresa DATE, IN IdUsuarioLog BIGINT,
                                           IN EstadoLog TINYINT, IN Confirmar BOOL)
  MODIFIES SQL DATA
BEGIN
  -- El final de la grabación numerada de un comprobante propio ya insertado sin número, en una
  -- sola llamada: toma las filas de los numeradores de la serie (T1..T3, los tipos que comparten
  -- el número, de menor a mayor; los que sobran NULL) FOR UPDATE, saca el próximo número de
  -- TipoComp, lo controla contra los comprobantes guardados de cada tipo de la serie (si
  -- Controlar), avanza el numerador (y con él los de la serie) y escribe el número en el
  -- comprobante y en las copias que lo repiten. Devuelve una fila: Resultado 0 (numerado),
  -- 1 (faltan filas de numeradores: nada hecho) o 2 (el número ya existe en el tipo Tipo: nada
  -- escrito), y el número. Corre dentro de la transacción de quien llama, que confirma o deshace.
  -- Movs (NULL o vacío: ninguno) son los movimientos de stock del comprobante, como los toma
  -- InsertStockComprobante: van primero, en la misma llamada, después de las fechas de última
  -- operación de los artículos de una venta (Articulos: ids separados por ',' de menor a mayor;
  -- NULL: ninguno), que avanzan a FechaArticulos y nunca retroceden. Lo que deja un comprobante
  -- nuevo va con él: la fecha de última operación de su empresa (FechaEmpresa, NULL: no se toca)
  -- y la fila del registro del usuario (IdUsuarioLog, NULL: ninguna; con el estado EstadoLog),
  -- y el número en el borrador que se guardó como el comprobante (IdTmpComp, NULL: ninguno).
  -- Con Confirmar (sólo si quien llama es la unidad externa, sin bloqueo de tablas) un
  -- comprobante numerado se confirma acá mismo: las filas de los artículos y de los numeradores
  -- quedan tomadas sólo por el trabajo del servidor, sin esperar otra ida y vuelta. Los resultados 1 y 2 nunca confirman.
  -- Confirma en el servidor: las grabaciones de una misma serie y de los mismos artículos se
  -- esperan en estas filas; sin el COMMIT acá cada una las retiene una ida y vuelta más (bench
  -- voucher_save, 8 conexiones con los mismos cinco artículos).
  DECLARE vHay INT DEFAULT 0;
  DECLARE vProx BIGINT DEFAULT NULL;
  DECLARE vNro VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT '';
  DECLARE vTipo SMALLINT DEFAULT NULL;
  DECLARE vResto TEXT DEFAULT IF(FechaArticulos IS NULL, '', IFNULL(Articulos, ''));
  DECLARE vArt VARCHAR(20);
  DECLARE vAtrasados BOOL DEFAULT TRUE;
  -- Lo que las copias toman de la cabecera, leído una vez.
  DECLARE vEmpresa BIGINT DEFAULT NULL;
  DECLARE vNroPtoVta VARCHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
  DECLARE vNombreEmpresa VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
  DECLARE vSinConcepto BOOL DEFAULT FALSE;
  DECLARE vNombreTipo VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
  DECLARE vAbreviado VARCHAR(5) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
  DECLARE vConceptoCC VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;

  proc: BEGIN
    -- Las fechas sólo avanzan: cuando ningún artículo quedó atrás (lo común, un artículo ya
    -- vendido ese día) lo dice una lectura sin bloqueos, y no se actualiza ninguno.
    IF vResto <> '' AND JSON_VALID(CONCAT('[', vResto, ']')) THEN
      SELECT EXISTS(SELECT 1
                      FROM JSON_TABLE(CONCAT('[', vResto, ']'), '$[*]'
                                      COLUMNS (Id BIGINT PATH '$')) AS J
                      JOIN Articulos AS A ON A.Id_Articulo = J.Id
                     WHERE FechaArticulos > A.FechaUltimaOperacion)
        INTO vAtrasados;
      IF NOT vAtrasados THEN
        SET vResto = '';
      END IF;
    END IF;
    -- Un artículo por sentencia, por su clave y en el orden dado: todas las grabaciones toman
    -- las filas de los artículos en el mismo orden.
    WHILE vResto <> '' DO
      SET vArt = SUBSTRING_INDEX(vResto, ',', 1);
      SET vResto = SUBSTRING(vResto, CHAR_LENGTH(vArt) + 2);
      UPDATE Articulos SET FechaUltimaOperacion = FechaArticulos
       WHERE Id_Articulo = CAST(vArt AS SIGNED) AND FechaArticulos > FechaUltimaOperacion;
    END WHILE;
    IF IFNULL(Movs, '') <> '' THEN
      CALL InsertStockComprobante(IdEnt, IdComp, Movs);
    END IF;
    -- Una lectura toma las filas de la serie y trae el próximo número; una escritura las avanza.
    -- Los tipos de la serie que tienen fila, contados sin tabla temporal (como COUNT(DISTINCT)).
    SELECT IFNULL(MAX(N.Tipo = T1), 0) + IFNULL(MAX(N.Tipo = T2 AND NOT (T2 <=> T1)), 0)
             + IFNULL(MAX(N.Tipo = T3 AND NOT (T3 <=> T1) AND NOT (T3 <=> T2)), 0),
           MAX(IF(N.Tipo = TipoComp, N.ProximoNro, NULL))
      INTO vHay, vProx
      FROM NumeradoresComprobantes AS N
     WHERE N.Id_PtoVta = IdPtoVta AND N.Tipo IN (T1, T2, T3) FOR UPDATE;
    IF vHay <> (T1 IS NOT NULL) + (T2 IS NOT NULL) + (T3 IS NOT NULL) THEN
      SELECT 1 AS Resultado, NULL AS Nro, NULL AS Tipo;
      LEAVE proc;
    END IF;

    SET vNro = IFNULL(CAST(vProx AS CHAR), '');
    IF Controlar THEN
      -- El primer tipo de la serie (de menor a mayor) que ya tiene el número, como
      -- ExisteComprobanteXNro tipo por tipo.
      SELECT MIN(F.TipoComprobante) INTO vTipo FROM Facturas AS F
       WHERE F.TipoComprobante IN (T1, T2, T3) AND F.Id_PtoVta = IdPtoVta
         AND F.NroComprobante = vNro AND F.Id_Entidad = IdEnt AND F.Id_Sucursal = IdSuc
         AND F.Estado <> 22;
      IF vTipo IS NOT NULL THEN
        SELECT 2 AS Resultado, vNro AS Nro, vTipo AS Tipo;
        LEAVE proc;
      END IF;
    END IF;

    -- El tipo y los que comparten su serie siguen en el número tomado más uno
    -- (IncProxNroComprobante y la copia a la serie en una sola sentencia).
    UPDATE NumeradoresComprobantes
       SET ProximoNro = IFNULL(vProx, 0) + 1
     WHERE Id_PtoVta = IdPtoVta AND Tipo IN (T1, T2, T3);

    -- La cabecera y el nombre de su tipo, una vez, para las copias de abajo: ninguna de ellas
    -- vuelve a leer la cabecera por fila ni se une con ella (sin tablas temporales).
    SELECT F.Id_Empresa, F.NroPtoVta, F.NombreEmpresa,
           IFNULL(TRIM(F.Concepto), '') = '', T.Nombre, T.NombreAbreviado
      INTO vEmpresa, vNroPtoVta, vNombreEmpresa, vSinConcepto, vNombreTipo, vAbreviado
      FROM Facturas AS F LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante
     WHERE F.Id_Comprobante = IdComp
     LIMIT 1;

    UPDATE Facturas SET NroComprobante = vNro WHERE Id_Comprobante = IdComp;
    UPDATE ComprobantesCalc SET Numero = vNro WHERE Id_Comp = IdComp;
    UPDATE Ventas SET NroComprobante = vNro WHERE Id_Comprobante = IdComp;
    -- Sólo el concepto armado con el número cambia: el propio del comprobante queda. El armado
    -- es el de GetNombreAbrevYNroLegalComprobante con el número ya escrito.
    IF vSinConcepto THEN
      SET vConceptoCC = CONCAT(IFNULL(vAbreviado, ''), ' ',
                               IF(vNroPtoVta IS NULL OR vNroPtoVta = '', vNro,
                                  CONCAT(LPAD(vNroPtoVta, 4, '0'), '-', LPAD(vNro, 8, '0'))));
    END IF;
    UPDATE CCEmpre SET NroComprobante = vNro,
                       Concepto = IF(vSinConcepto, vConceptoCC, Concepto)
     WHERE Id_Comprobante = IdComp;
    -- Las filas de caja de una venta de contado, grabadas con el comprobante; la de una venta a
    -- cuenta corriente, grabada sin texto, toma el del comprobante: nombre, número y empresa.
    UPDATE Caja SET NroCompOri = LEFT(vNro, 10) WHERE Id_Comprobante = IdComp;
    UPDATE CajaDet
       SET NroCompOri = LEFT(vNro, 10),
           CONCEPTO = IF(Rubro = 'C' AND IFNULL(CONCEPTO, '') = '',
                         LEFT(CONCAT(IFNULL(vNombreTipo, ''), ' ',
                                     LPAD(IFNULL(vNroPtoVta, ''), 4, '0'), '-',
                                     IF(CHAR_LENGTH(vNro) > 8, vNro, LPAD(vNro, 8, '0')), ' ',
                                     IFNULL(vNombreEmpresa, '')), 230),
                         CONCEPTO)
     WHERE Id_Comprobante = IdComp;
    IF FechaEmpresa IS NOT NULL THEN
      UPDATE Empresas SET FechaUltimaOper = FechaEmpresa
       WHERE Id_Empresa = vEmpresa
         AND (FechaUltimaOper IS NULL OR FechaUltimaOper < FechaEmpresa);
    END IF;
    IF IdTmpComp IS NOT NULL THEN
      UPDATE TMP_Comprobante SET Numero = vNro WHERE Id_TmpComp = IdTmpComp;
    END IF;
    IF IdUsuarioLog IS NOT NULL THEN
      INSERT INTO UsuariosLog(Id_Usuario, Accion, Tabla, Id_KeyTabla, EstadoTabla)
      VALUES (IdUsuarioLog, 'Alta Comprobante', 'COMPROBANTES', IdComp, EstadoLog);
    END IF;
    IF Confirmar THEN
      COMMIT;
    END IF;
    SELECT 0 AS Resultado, vNro AS Nro, NULL AS Tipo;
  END proc;
END$$

DROP PROCEDURE IF EXISTS NumerarCobroAlFinal$$
CREATE PROCEDURE NumerarCobroAlFinal(IN IdComp INT, IN IdEnt BIGINT, IN IdSuc SMALLINT,
                                     IN IdPtoVta INT, IN TipoComp SMALLINT, IN Numerar BOOL,
                                     IN Controlar BOOL)
  MODIFIES SQL DATA
BEGIN
  -- El final de la grabación de un cobro, pago, depósito o venta de cheques ya escrito entero
  -- sin sus números: toma las filas de los numeradores que usa (la del comprobante si Numerar,
  -- la de cheques (tipo 96) del punto de venta de sus cheques nuevos si los tiene) FOR UPDATE,
  -- en el orden del índice (punto de venta, tipo), y numera. Los cheques nuevos (los que
  -- ingresan con la operación) toman los números internos siguientes en el orden de su id, cada
  -- uno controlado contra los cheques vivos de la entidad, y su fila de caja lo copia. Con
  -- Numerar el comprobante toma el próximo número de su tipo (controlado, si Controlar, como
  -- ExisteComprobanteXNro), avanza el numerador y el número se escribe en la cabecera, su
  -- movimiento de cuenta corriente (el de la empresa: los de bancos y emisores llevan el número
  -- de su medio), sus filas de caja y de detalle de caja y los cheques que entran o salen con
  -- él. Devuelve una fila: Resultado 0 (numerado), 1 (falta el numerador del comprobante),
  -- 2 (el número ya existe), 3 (falta el numerador de cheques: Nro da el punto de venta) o
  -- 4 (el número de cheque ya existe), y Nro. Con un resultado distinto de 0 quien llama deshace
  -- su unidad: corre dentro de ella y nunca confirma.
  DECLARE vCheques INT DEFAULT 0;
  DECLARE vPtoVtaChq INT DEFAULT NULL;
  DECLARE vNroPtoVtaChq VARCHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
  DECLARE vHay INT DEFAULT 0;
  DECLARE vHayChq INT DEFAULT 0;
  DECLARE vProx BIGINT DEFAULT NULL;
  DECLARE vProxChq BIGINT DEFAULT NULL;
  DECLARE vNro VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT '';
  DECLARE vNroChq VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT '';
  DECLARE vId BIGINT DEFAULT 0;
  DECLARE vResto INT DEFAULT 0;
  DECLARE vExiste INT DEFAULT 0;

  proc: BEGIN
    SELECT COUNT(*), MIN(Id_PtoVta), MIN(NroPtoVta) INTO vCheques, vPtoVtaChq, vNroPtoVtaChq
      FROM Cheques WHERE Id_Comprobante_Ingreso = IdComp;
    SELECT COUNT(IF(N.Id_PtoVta = IdPtoVta AND N.Tipo = TipoComp, 1, NULL)),
           MAX(IF(N.Id_PtoVta = IdPtoVta AND N.Tipo = TipoComp, N.ProximoNro, NULL)),
           COUNT(IF(N.Id_PtoVta = vPtoVtaChq AND N.Tipo = 96, 1, NULL)),
           MAX(IF(N.Id_PtoVta = vPtoVtaChq AND N.Tipo = 96, N.ProximoNro, NULL))
      INTO vHay, vProx, vHayChq, vProxChq
      FROM NumeradoresComprobantes AS N
     WHERE (Numerar AND N.Id_PtoVta = IdPtoVta AND N.Tipo = TipoComp)
        OR (vCheques > 0 AND N.Id_PtoVta = vPtoVtaChq AND N.Tipo = 96)
       FOR UPDATE;
    IF Numerar AND vHay = 0 THEN
      SELECT 1 AS Resultado, NULL AS Nro;
      LEAVE proc;
    END IF;
    IF vCheques > 0 AND vProxChq IS NULL THEN
      SELECT 3 AS Resultado, IFNULL(NULLIF(vNroPtoVtaChq, ''), vPtoVtaChq) AS Nro;
      LEAVE proc;
    END IF;
    -- Los controles leen con SELECT ... INTO: una lectura dentro de un IF tomaría filas de
    -- cheques y comprobantes recién insertados por otros puestos que esperan estos numeradores.
    IF Numerar THEN
      SET vNro = IFNULL(CAST(vProx AS CHAR), '');
      IF Controlar THEN
        -- Como ExisteComprobanteXNro.
        SELECT COUNT(*) INTO vExiste FROM Facturas AS F
         WHERE F.Id_Entidad = IdEnt AND F.Id_Sucursal = IdSuc AND F.Id_PtoVta = IdPtoVta
           AND F.TipoComprobante = TipoComp AND F.NroComprobante = vNro AND F.Estado <> 22;
        IF vExiste > 0 THEN
          SELECT 2 AS Resultado, vNro AS Nro;
          LEAVE proc;
        END IF;
      END IF;
    END IF;

    SET vResto = vCheques;
    WHILE vResto > 0 DO
      SELECT MIN(Id_Cheque) INTO vId FROM Cheques
       WHERE Id_Comprobante_Ingreso = IdComp AND Id_Cheque > vId;
      SET vNroChq = CAST(vProxChq AS CHAR);
      SELECT COUNT(*) INTO vExiste FROM Cheques
       WHERE NroInterno = vNroChq AND Id_Entidad = IdEnt AND IFNULL(Estado, 0) NOT IN (3, 22);
      IF vExiste > 0 THEN
        SELECT 4 AS Resultado, vNroChq AS Nro;
        LEAVE proc;
      END IF;
      UPDATE Cheques SET NroInterno = vNroChq WHERE Id_Cheque = vId;
      UPDATE Caja SET NroIntCheque = vNroChq WHERE Id_Cheque = vId AND Id_Comprobante = IdComp;
      SET vProxChq = vProxChq + 1;
      SET vResto = vResto - 1;
    END WHILE;
    IF vCheques > 0 THEN
      UPDATE NumeradoresComprobantes SET ProximoNro = vProxChq
       WHERE Id_PtoVta = vPtoVtaChq AND Tipo = 96;
    END IF;

    IF Numerar THEN
      UPDATE NumeradoresComprobantes SET ProximoNro = IFNULL(vProx, 0) + 1
       WHERE Id_PtoVta = IdPtoVta AND Tipo = TipoComp;
      UPDATE Facturas SET NroComprobante = vNro WHERE Id_Comprobante = IdComp;
      -- Sólo el concepto armado con el número cambia: el propio del comprobante queda.
      UPDATE CCEmpre SET NroComprobante = LEFT(vNro, 10),
                         Concepto = IF(IFNULL(TRIM((SELECT Concepto FROM Facturas
                                                     WHERE Id_Comprobante = IdComp)), '') = '',
                                       GetNombreAbrevYNroLegalComprobante(IdComp), Concepto)
       WHERE Id_Comprobante = IdComp AND IFNULL(Id_SubComprobante, 0) = 0;
      UPDATE Caja SET NroCompOri = LEFT(vNro, 10) WHERE Id_Comprobante = IdComp;
      UPDATE CajaDet SET NroCompOri = LEFT(vNro, 10) WHERE Id_Comprobante = IdComp;
      UPDATE Cheques SET CompIngresoNro = LEFT(vNro, 10) WHERE Id_Comprobante_Ingreso = IdComp;
      UPDATE Cheques SET CompEgresoNro = LEFT(vNro, 10) WHERE Id_Comprobante_Egreso = IdComp;
    END IF;
    SELECT 0 AS Resultado, vNro AS Nro;
  END proc;
END$$

DROP PROCEDURE IF EXISTS NumerarCajaAlFinal$$
CREATE PROCEDURE NumerarCajaAlFinal(IN IdComp INT, IN IdEnt BIGINT, IN IdSuc SMALLINT,
                                    IN IdPtoVta INT, IN TipoComp SMALLINT,
                                    IN IdCajaGas BIGINT, IN IdCajaDet BIGINT, IN IdCaja BIGINT,
                                    IN IdCheque BIGINT, IN ChequePropio BOOL, IN IdCajaRub BIGINT,
                                    IN IdUsuarioLog BIGINT, IN EstadoLog TINYINT,
                                    IN Confirmar BOOL)
  MODIFIES SQL DATA
BEGIN
  -- El final de un retiro o aporte de caja ya grabado sin número, en una sola llamada. Con
  -- IdCajaRub (un retiro contra un rubro), primero la fila del rubro: tomada FOR UPDATE sólo si
  -- controla su límite mensual, y con ella el total del mes del rubro en la sucursal
  -- (CajaGasTotalesMes, el mes de la fecha de la fila de CajaGas, que ya lo cuenta: su
  -- disparador tomó esa fila, así que lo leído incluye todo lo confirmado por otros puestos); un
  -- total que pasa el límite termina acá (Resultado 3, nada numerado). Después toma la fila del
  -- numerador del tipo FOR UPDATE, saca el próximo número, lo controla contra los comprobantes
  -- guardados del tipo, avanza el numerador y escribe el número en el comprobante y en las filas
  -- que lo copian (CajaGas, CajaDet y Caja por su id; el cheque, si lo hay, en su egreso y, el
  -- propio, también en su ingreso), y la fila del registro del usuario (IdUsuarioLog, NULL:
  -- ninguna; con el estado EstadoLog). Devuelve una fila: Resultado 0 (numerado), 1 (falta la
  -- fila del numerador: nada hecho), 2 (el número ya existe: nada escrito) o 3 (límite superado),
  -- el número y, del rubro, CODIGO, ChequearLimite, Limite y TotalMes (NULL sin rubro o sin
  -- control). Corre dentro de la transacción de quien llama, que confirma o deshace; con
  -- Confirmar (sólo si quien llama es la unidad externa, sin bloqueo de tablas) un comprobante
  -- numerado se confirma acá mismo: las filas del total, del rubro y del numerador, que esperan
  -- los retiros de todos los puestos, quedan tomadas sólo por el trabajo del servidor, sin otra
  -- ida y vuelta. Los resultados 1, 2 y 3 nunca confirman.
  -- Confirma en el servidor: los retiros contra un mismo rubro se esperan en la fila de su total
  -- del mes; sin el COMMIT acá cada uno la retiene una ida y vuelta más (bench cash_operations,
  -- 8 conexiones contra un rubro: 2000 retiros en 4,3 s contra 5,6 s, mediana de cinco).
  DECLARE vProx BIGINT DEFAULT NULL;
  DECLARE vNro VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT '';
  DECLARE vCodigo INT DEFAULT NULL;
  DECLARE vChequear INT DEFAULT NULL;
  DECLARE vLimite DECIMAL(20,9) DEFAULT NULL;
  DECLARE vTotal DECIMAL(20,9) DEFAULT NULL;
  DECLARE vExiste INT DEFAULT 0;

  proc: BEGIN
    IF IdCajaRub IS NOT NULL THEN
      SELECT MAX(R.ChequearLimite) INTO vChequear FROM CajaRub AS R WHERE R.Id_CajaRub = IdCajaRub;
      IF IFNULL(vChequear, 0) <> 0 THEN
        SELECT MAX(R.CODIGO), MAX(R.ChequearLimite), MAX(R.Limite) INTO vCodigo, vChequear, vLimite
          FROM CajaRub AS R WHERE R.Id_CajaRub = IdCajaRub FOR UPDATE;
        SELECT IFNULL(MAX(T.Importe), 0) INTO vTotal
          FROM CajaGas AS G JOIN CajaGasTotalesMes AS T
            ON T.Id_Entidad = IdEnt AND T.Id_Sucursal = IdSuc AND T.CODIGO = vCodigo
           AND T.Mes = G.FECHA - INTERVAL (DAYOFMONTH(G.FECHA) - 1) DAY
         WHERE G.Id_CajaGas = IdCajaGas FOR UPDATE;
        IF IFNULL(vChequear, 0) <> 0 AND vTotal > vLimite THEN
          SELECT 3 AS Resultado, NULL AS Nro, vCodigo AS CODIGO, vChequear AS ChequearLimite,
                 vLimite AS Limite, vTotal AS TotalMes;
          LEAVE proc;
        END IF;
      END IF;
    END IF;
    SELECT MAX(N.ProximoNro) INTO vProx
      FROM NumeradoresComprobantes AS N
     WHERE N.Id_PtoVta = IdPtoVta AND N.Tipo = TipoComp FOR UPDATE;
    IF IFNULL(vProx, 0) <= 0 THEN
      SELECT 1 AS Resultado, NULL AS Nro, vCodigo AS CODIGO, vChequear AS ChequearLimite,
             vLimite AS Limite, vTotal AS TotalMes;
      LEAVE proc;
    END IF;
    SET vNro = CAST(vProx AS CHAR);
    -- Como ExisteComprobanteXNro, con SELECT ... INTO como NumerarCobroAlFinal: una lectura
    -- dentro de un IF tomaría los comprobantes recién insertados por otros puestos que esperan
    -- este numerador.
    SELECT COUNT(*) INTO vExiste FROM Facturas AS F
     WHERE F.TipoComprobante = TipoComp AND F.Id_PtoVta = IdPtoVta
       AND F.NroComprobante = vNro AND F.Id_Entidad = IdEnt
       AND F.Id_Sucursal = IdSuc AND F.Estado <> 22;
    IF vExiste > 0 THEN
      SELECT 2 AS Resultado, vNro AS Nro, vCodigo AS CODIGO, vChequear AS ChequearLimite,
             vLimite AS Limite, vTotal AS TotalMes;
      LEAVE proc;
    END IF;
    UPDATE NumeradoresComprobantes SET ProximoNro = vProx + 1
     WHERE Id_PtoVta = IdPtoVta AND Tipo = TipoComp;
    UPDATE Facturas SET NroComprobante = vNro WHERE Id_Comprobante = IdComp;
    UPDATE CajaGas SET CompNro = LEFT(vNro, 10) WHERE Id_CajaGas = IdCajaGas;
    UPDATE CajaDet SET NroCompOri = LEFT(vNro, 10) WHERE Id_CajaDet = IdCajaDet;
    UPDATE Caja SET NroCompOri = LEFT(vNro, 10) WHERE Id_Caja = IdCaja;
    IF IdCheque IS NOT NULL THEN
      UPDATE Cheques
         SET CompEgresoNro = LEFT(vNro, 10),
             CompIngresoNro = IF(ChequePropio, LEFT(vNro, 10), CompIngresoNro)
       WHERE Id_Cheque = IdCheque;
    END IF;
    IF IdUsuarioLog IS NOT NULL THEN
      INSERT INTO UsuariosLog(Id_Usuario, Accion, Tabla, Id_KeyTabla, EstadoTabla)
      VALUES (IdUsuarioLog, 'Alta Comprobante', 'COMPROBANTES', IdComp, EstadoLog);
    END IF;
    IF Confirmar THEN
      COMMIT;
    END IF;
    SELECT 0 AS Resultado, vNro AS Nro, vCodigo AS CODIGO, vChequear AS ChequearLimite,
           vLimite AS Limite, vTotal AS TotalMes;
  END proc;
END$$

-- Emisor vacío o NULL en comprobantes y renglones ----------------------------------------------

DROP PROCEDURE IF EXISTS SetCodEmisorVtas_y_Fac_con_null$$
CREATE PROCEDURE SetCodEmisorVtas_y_Fac_con_null()
  MODIFIES SQL DATA
BEGIN
  UPDATE Facturas SET CodigoEmisor = NULL WHERE CodigoEmisor = '';
  UPDATE Ventas SET CodigoEmisor = NULL WHERE CodigoEmisor = '';
END$$

DROP PROCEDURE IF EXISTS SetCodEmisorVtas_y_Fac_con_EmptyStr$$
CREATE PROCEDURE SetCodEmisorVtas_y_Fac_con_EmptyStr()
  MODIFIES SQL DATA
BEGIN
  UPDATE Facturas SET CodigoEmisor = '' WHERE CodigoEmisor IS NULL;
  UPDATE Ventas SET CodigoEmisor = '' WHERE CodigoEmisor IS NULL;
END$$

-- Rubros ---------------------------------------------------------------------------------------

DROP PROCEDURE IF EXISTS Crea_Tabla_Rubros$$
CREATE PROCEDURE Crea_Tabla_Rubros()
  MODIFIES SQL DATA
BEGIN
  -- La misma definición que crea el script de rubros.
  DROP TABLE IF EXISTS Articulos_Rubros;
  CREATE TABLE Articulos_Rubros (
    CodRubro SMALLINT NOT NULL,
    Nombre VARCHAR(80) NOT NULL DEFAULT '',
    Activo BOOL NOT NULL DEFAULT TRUE,
    UNIQUE KEY Inx1 (CodRubro),
    KEY Inx2 (Nombre)
  ) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
END$$

DROP PROCEDURE IF EXISTS Rellena_Tabla_Rubros$$
CREATE PROCEDURE Rellena_Tabla_Rubros()
  MODIFIES SQL DATA
BEGIN
  DECLARE n INT DEFAULT 0;
  DELETE FROM Articulos_Rubros;
  WHILE n <= 2047 DO
    INSERT INTO Articulos_Rubros (CodRubro, Nombre, Activo) VALUES (n, '', TRUE);
    SET n = n + 1;
  END WHILE;
END$$

-- Tabla de datos de la empresa del sistema anterior --------------------------------------------

DROP PROCEDURE IF EXISTS Crea_Tabla_Datos_Estado$$
CREATE PROCEDURE Crea_Tabla_Datos_Estado()
  MODIFIES SQL DATA
BEGIN
  -- Sólo recibe el archivo ASCIIEST.TXT exportado por el sistema anterior.
  DROP TABLE IF EXISTS ESTADO;
  CREATE TABLE ESTADO (
    NroCUIT VARCHAR(20),
    RazonSocial VARCHAR(40),
    NombreFantasia VARCHAR(40),
    Direccion VARCHAR(60),
    Localidad VARCHAR(40),
    Provincia VARCHAR(30),
    CodPostal VARCHAR(10),
    Telefono VARCHAR(40),
    EMail VARCHAR(80),
    CodCondIVA TINYINT UNSIGNED,
    NroIBrut VARCHAR(30),
    NroJubilacion VARCHAR(30),
    FechaInicAct DATE,
    FechaCierre DATE,
    FechaUltimoCierre DATE,
    Moneda CHAR(1),
    MonedaExtranjera CHAR(1),
    Cotizacion DECIMAL(20,9),
    DecimalesPrecios TINYINT,
    DecimalesUnidades TINYINT,
    ProxNroFactura VARCHAR(20),
    ProxNroRecibo VARCHAR(20),
    ProxNroRemito VARCHAR(20),
    ProxNroOrdenPago VARCHAR(20),
    ProxNroPresupuesto VARCHAR(20),
    ProxNroPedido VARCHAR(20),
    ProxNroCheque VARCHAR(20),
    NroPtoVta VARCHAR(4),
    TipoPrecioDefecto TINYINT,
    PorcRecargo1 DECIMAL(20,9),
    PorcRecargo2 DECIMAL(20,9),
    PorcRecargo3 DECIMAL(20,9),
    LeyendaFactura1 VARCHAR(80),
    LeyendaFactura2 VARCHAR(80),
    LeyendaRecibo VARCHAR(80),
    ImprimeDuplicado CHAR(1),
    ControlaStock CHAR(1),
    ControlaLimiteCredito CHAR(1),
    FacturaSinStock CHAR(1),
    ActualizaCostos CHAR(1),
    UsaListasEspeciales CHAR(1),
    UsaCodigoExtenso CHAR(1),
    UsaDespachos CHAR(1),
    UsaLotes CHAR(1),
    DetallaArticuloEnFactura CHAR(1)
  ) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
END$$

DROP PROCEDURE IF EXISTS Crea_Tabla_Datos_All$$
CREATE PROCEDURE Crea_Tabla_Datos_All()
  MODIFIES SQL DATA
BEGIN
  CALL Crea_Tabla_Datos_Estado();
END$$

-- Completado de claves tras una migración desde el sistema anterior ----------------------------

DROP PROCEDURE IF EXISTS Completa_Tabla_Caja$$
CREATE PROCEDURE Completa_Tabla_Caja()
  MODIFIES SQL DATA
BEGIN
  -- Las filas de apertura no vienen de un comprobante ni de un cheque o tarjeta.
  UPDATE Caja
     SET Id_Comprobante = NULL, TipoCompOri = 0, NroPtoVtaCompOri = NULL, NroCompOri = NULL,
         Id_EmpreOri = NULL, CodEmpreOri = NULL, Id_Tarjeta = NULL, Tarjeta = NULL,
         NroCupon = NULL, NroIntTarjeta = NULL, Id_Banco = NULL, Banco = NULL,
         Id_Cheque = NULL, NroIntCheque = NULL, NroCheque = NULL
   WHERE ModoPago IN ('I', 'J');
  UPDATE Caja
     SET Id_Comprobante = GetIdComprobante('', TipoCompOri, NroPtoVtaCompOri, NroCompOri, CodEmpreOri)
   WHERE TipoCompOri <> 0 AND NroPtoVtaCompOri IS NOT NULL AND NroCompOri IS NOT NULL;
END$$

DROP PROCEDURE IF EXISTS Completa_Tabla_CajaDet$$
CREATE PROCEDURE Completa_Tabla_CajaDet()
  MODIFIES SQL DATA
BEGIN
  UPDATE CajaDet
     SET Id_Comprobante = GetIdComprobante('', TipoCompOri, NroPtoVtaCompOri, NroCompOri, CodEmpreOri)
   WHERE TipoCompOri <> 0;
END$$

DROP PROCEDURE IF EXISTS Completa_Tabla_CCempre$$
CREATE PROCEDURE Completa_Tabla_CCempre()
  MODIFIES SQL DATA
BEGIN
  UPDATE CCEmpre
     SET Id_Comprobante = GetIdComprobanteCompra(CodigoEmpresa, TipoComprobante, NroPtoVta,
                                                 NroComprobante)
   WHERE EsComprobanteDeCompra(TipoComprobante);
  UPDATE CCEmpre
     SET Id_Comprobante = GetIdComprobante('', TipoComprobante, NroPtoVta, NroComprobante,
                                           CodigoEmpresa)
   WHERE EsComprobanteDeVenta(TipoComprobante) OR EsComprobanteDePago(TipoComprobante)
      OR EsComprobanteDeCobro(TipoComprobante);
END$$

DROP PROCEDURE IF EXISTS Completa_Tabla_Ventas$$
CREATE PROCEDURE Completa_Tabla_Ventas()
  MODIFIES SQL DATA
BEGIN
  UPDATE Ventas
     SET Id_Comprobante = GetIdComprobanteCompra(IF(IFNULL(CodigoEmisor, '') = '', CodigoEmpresa,
                                                    CodigoEmisor),
                                                 TipoComprobante, NroPtoVta, NroComprobante)
   WHERE EsComprobanteDeCompra(TipoComprobante);
  UPDATE Ventas
     SET Id_Comprobante = GetIdComprobante('', TipoComprobante, NroPtoVta, NroComprobante,
                                           CodigoEmpresa)
   WHERE EsComprobanteDeVenta(TipoComprobante) OR EsComprobanteDePago(TipoComprobante)
      OR EsComprobanteDeCobro(TipoComprobante) OR EsComprobanteDeRemitos(TipoComprobante)
      OR EsComprobanteDePresupuesto(TipoComprobante);
END$$

DROP PROCEDURE IF EXISTS Completa_Tabla_Cheques3ros_from_caja$$
CREATE PROCEDURE Completa_Tabla_Cheques3ros_from_caja()
  MODIFIES SQL DATA
BEGIN
  -- Rubro E: el cheque salió de cartera con ese movimiento.
  UPDATE Cheques AS Ch
    JOIN Caja AS C ON C.NroIntCheque = Ch.NroInterno
     SET Ch.FechaEgreso = C.Fecha, Ch.Id_EntregadoA = C.Id_EmpreOri,
         Ch.CodigoEntregadoA = C.CodEmpreOri, Ch.Id_Comprobante_Egreso = C.Id_Comprobante,
         Ch.CompEgresoTipo = C.TipoCompOri, Ch.CompEgresoSuc = C.NroPtoVtaCompOri,
         Ch.CompEgresoNro = C.NroCompOri
   WHERE C.ModoPago = 'H' AND C.Rubro = 'E';
  -- Rubro J: el cheque entró con ese movimiento.
  UPDATE Cheques AS Ch
    JOIN Caja AS C ON C.NroIntCheque = Ch.NroInterno
     SET Ch.FechaRecibido = C.Fecha, Ch.Id_RecibidoDe = C.Id_EmpreOri,
         Ch.CodigoRecibidoDe = C.CodEmpreOri, Ch.Id_Comprobante_Ingreso = C.Id_Comprobante,
         Ch.CompIngresoTipo = C.TipoCompOri, Ch.CompIngresoSuc = C.NroPtoVtaCompOri,
         Ch.CompIngresoNro = C.NroCompOri
   WHERE C.ModoPago = 'H' AND C.Rubro = 'J';
END$$

DROP PROCEDURE IF EXISTS Completa_Un_ChequePpio_from_Vtas$$
CREATE PROCEDURE Completa_Un_ChequePpio_from_Vtas(IN MyQNroInterno VARCHAR(255)
                                                  CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  MODIFIES SQL DATA
BEGIN
  UPDATE Cheques
     SET FechaEgreso = FechaRecibido
   WHERE NroInterno = MyQNroInterno AND FechaEgreso IS NULL
     AND (GetTipoClaseEmpresa(CodigoBanco) = 'B' OR GetTipoClaseEmpresa(CodigoRecibidoDe) = 'B');
  -- El renglón de la orden de pago describe el cheque como "Chq-P:" y su número interno.
  UPDATE Cheques AS Ch
    JOIN Ventas AS V ON V.TipoComprobante = 5
                    AND V.DescripcionArticulo LIKE CONCAT('Chq-P:', TRIM(Ch.NroInterno), '%')
                    AND V.Precio = Ch.Importe
     SET Ch.Id_Comprobante_Egreso = V.Id_Comprobante, Ch.CompEgresoTipo = V.TipoComprobante,
         Ch.CompEgresoSuc = V.NroPtoVta, Ch.CompEgresoNro = V.NroComprobante,
         Ch.Id_EntregadoA = V.Id_Empresa, Ch.CodigoEntregadoA = V.CodigoEmpresa
   WHERE Ch.NroInterno = MyQNroInterno AND IFNULL(Ch.CompEgresoTipo, 0) = 0
     AND (GetTipoClaseEmpresa(Ch.CodigoBanco) = 'B'
          OR GetTipoClaseEmpresa(Ch.CodigoRecibidoDe) = 'B');
END$$

DROP PROCEDURE IF EXISTS Completa_Tabla_ChequesPpios_from_Vtas$$
CREATE PROCEDURE Completa_Tabla_ChequesPpios_from_Vtas()
  MODIFIES SQL DATA
BEGIN
  UPDATE Cheques
     SET FechaEgreso = FechaRecibido
   WHERE FechaEgreso IS NULL
     AND (GetTipoClaseEmpresa(CodigoBanco) = 'B' OR GetTipoClaseEmpresa(CodigoRecibidoDe) = 'B');
  UPDATE Cheques AS Ch
    JOIN Ventas AS V ON V.TipoComprobante = 5
                    AND V.DescripcionArticulo LIKE CONCAT('Chq-P:', TRIM(Ch.NroInterno), '%')
                    AND V.Precio = Ch.Importe
     SET Ch.Id_Comprobante_Egreso = V.Id_Comprobante, Ch.CompEgresoTipo = V.TipoComprobante,
         Ch.CompEgresoSuc = V.NroPtoVta, Ch.CompEgresoNro = V.NroComprobante,
         Ch.Id_EntregadoA = V.Id_Empresa, Ch.CodigoEntregadoA = V.CodigoEmpresa
   WHERE IFNULL(Ch.CompEgresoTipo, 0) = 0
     AND (GetTipoClaseEmpresa(Ch.CodigoBanco) = 'B'
          OR GetTipoClaseEmpresa(Ch.CodigoRecibidoDe) = 'B');
END$$

DROP PROCEDURE IF EXISTS Completa_Tabla_ChequesPpios_FechaEgreso$$
CREATE PROCEDURE Completa_Tabla_ChequesPpios_FechaEgreso()
  MODIFIES SQL DATA
BEGIN
  UPDATE Cheques
     SET FechaEgreso = FechaRecibido, Id_RecibidoDe = Id_BancoPropio,
         CodigoRecibidoDe = CodigoBanco, RecibidoDe = Banco, Clase = 1
   WHERE FechaEgreso IS NULL
     AND (GetTipoClaseEmpresa(CodigoBanco) = 'B' OR GetTipoClaseEmpresa(CodigoRecibidoDe) = 'B');
END$$

DROP PROCEDURE IF EXISTS Completa_Tablas_ALL$$
CREATE PROCEDURE Completa_Tablas_ALL()
  MODIFIES SQL DATA
BEGIN
  CALL Completa_Tabla_Caja();
  CALL Completa_Tabla_CajaDet();
  CALL Completa_Tabla_Cheques3ros_from_caja();
  CALL Completa_Tabla_ChequesPpios_from_Vtas();
  CALL Completa_Tabla_CCempre();
  CALL Completa_Tabla_Ventas();
END$$

-- Stock ----------------------------------------------------------------------------------------

DROP PROCEDURE IF EXISTS InsertStockMov$$
CREATE PROCEDURE InsertStockMov(IN IdArt BIGINT, IN IdEnt BIGINT, IN IdDeposito MEDIUMINT,
                                IN IdDespacho BIGINT, IN IdLote BIGINT, IN IdSerie BIGINT,
                                IN IdComp BIGINT, IN StockComp DECIMAL(20,9), IN Movs TEXT)
  MODIFIES SQL DATA
cuerpo: BEGIN
  -- Un movimiento del diario Stock con el saldo anterior y el nuevo de su clave (artículo,
  -- entidad, depósito, despacho, lote, serie); deja activa sólo esa fila y el disparador de Stock
  -- copia el saldo y el id en StockInx. Con Movs (no NULL) son los movimientos de un comprobante,
  -- uno por renglón, 'artículo,depósito,despacho,lote,cantidad' separados por ';', hechos en ese
  -- orden en la misma llamada (los demás argumentos salvo la entidad y el comprobante no cuentan):
  -- una llamada anidada por movimiento costaría tanto como una de sus sentencias. No abre ni
  -- cierra transacciones: lo hace InsertStock, o la transacción o la sentencia de quien llama
  -- (InsertStockComprobante, InsertStockFunc).
  -- La fila viva de la clave en StockInx, tomada hasta el fin de la transacción, ordena los
  -- movimientos simultáneos de la clave (una fila angosta: la del artículo es ancha y otras
  -- claves del artículo no esperan); las lecturas con bloqueo y las escrituras leen siempre lo
  -- último confirmado, aunque la transacción haya empezado antes. La fila activa anterior es la
  -- que nombra StockInx: se retira por su id y deja su saldo.
  -- El camino de siempre (fila de saldo que nombra una fila del diario, artículo con código) es
  -- una sola sentencia por renglón, el UPDATE de la fila de saldo cuyo disparador
  -- (TrgBeforeUpdateStockInx) retira la fila activa y escribe la nueva: una sentencia menos que
  -- tomar la fila, retirar e insertar, y el disparador de Stock no vuelve a escribir la fila de
  -- saldo (comprobantes de cuatro renglones: 0,59 a 0,62 de los inserts sueltos con una conexión
  -- contra 0,46 a 0,57; con ocho, 0,40 a 0,44 contra 0,35 a 0,42). Los demás casos (sin fila de saldo, fila que no nombra ninguna, artículo sin código o
  -- inexistente) van por el camino largo de abajo, que también da sus mensajes.
  DECLARE vActiva BIGINT;
  DECLARE vArticulos INT;
  DECLARE vCod VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci;
  DECLARE vMov VARCHAR(255);
  -- Los renglones que faltan (NULL: un movimiento suelto, hecho con los argumentos).
  DECLARE vResto TEXT DEFAULT Movs;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vActiva = NULL;

  SET IdEnt = IFNULL(IdEnt, 0), IdSerie = IFNULL(IdSerie, 0), IdComp = IFNULL(IdComp, 0);
  IF Movs IS NULL THEN
    SET IdArt = IFNULL(IdArt, 0), IdDeposito = IFNULL(IdDeposito, 0),
        IdDespacho = IFNULL(IdDespacho, 0), IdLote = IFNULL(IdLote, 0);
    IF StockComp IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Movimiento de stock sin cantidad.';
    END IF;
  ELSEIF Movs = '' THEN
    LEAVE cuerpo;
  END IF;
  movimiento: LOOP
    IF vResto <> '' THEN
      SET vMov = SUBSTRING_INDEX(vResto, ';', 1);
      SET vResto = SUBSTRING(vResto, CHAR_LENGTH(vMov) + 2),
          IdArt = CAST(SUBSTRING_INDEX(vMov, ',', 1) AS SIGNED),
          IdDeposito = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vMov, ',', 2), ',', -1) AS SIGNED),
          IdDespacho = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vMov, ',', 3), ',', -1) AS SIGNED),
          IdLote = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vMov, ',', 4), ',', -1) AS SIGNED),
          StockComp = CAST(SUBSTRING_INDEX(vMov, ',', -1) AS DECIMAL(20,9));
    END IF;
    -- El camino de siempre (fila de saldo que nombra una fila del diario, artículo con código)
    -- es una sola sentencia: el UPDATE toma la fila de saldo, lee el código del artículo (la
    -- subconsulta no toma su fila) y deja lo demás al disparador de StockInx, que retira la fila
    -- activa y escribe la nueva. Si no toca ninguna fila, nada cambió y sigue el camino largo.
    UPDATE StockInx SET Id_Stock = -1
     WHERE Id_Articulo = IdArt AND Id_Entidad = IdEnt AND Id_Deposito = IdDeposito
       AND Id_Despacho = IdDespacho AND Id_Lote = IdLote AND Id_Serie = IdSerie AND Viva = 1
       AND Id_Stock > 0
       AND (@cvtStkCod := (SELECT LEFT(A.Codigo, 20) FROM Articulos AS A
                            WHERE A.Id_Articulo = IdArt)) IS NOT NULL
       AND (@cvtStkCant := StockComp) IS NOT NULL AND (@cvtStkComp := IdComp) IS NOT NULL;
    IF ROW_COUNT() > 0 THEN
      IF IFNULL(vResto, '') = '' THEN
        LEAVE movimiento;
      END IF;
      ITERATE movimiento;
    END IF;
    -- La fila de saldo se toma y trae el código del artículo en la misma lectura. No INSERT ...
    -- SELECT del artículo: tomaría el contador de Stock para toda la tabla hasta el fin de la
    -- sentencia (autoinc_lock_mode 1). Sin fila, el manejador deja vActiva en NULL.
    SELECT Id_Stock, (SELECT LEFT(A.Codigo, 20) FROM Articulos AS A WHERE A.Id_Articulo = IdArt)
      INTO vActiva, vCod FROM StockInx
     WHERE Id_Articulo = IdArt AND Id_Entidad = IdEnt AND Id_Deposito = IdDeposito
       AND Id_Despacho = IdDespacho AND Id_Lote = IdLote AND Id_Serie = IdSerie AND Viva = 1
       FOR UPDATE;
    IF vActiva IS NULL OR vCod IS NULL THEN
      -- Sin fila de saldo, o sin código: si el artículo existe.
      SELECT COUNT(*), MAX(LEFT(A.Codigo, 20)) INTO vArticulos, vCod
        FROM Articulos AS A WHERE A.Id_Articulo = IdArt;
      IF vArticulos = 0 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Movimiento de stock de un artículo inexistente.';
      END IF;
      IF vActiva IS NULL THEN
        -- El primer movimiento de la clave (o el primero después de dar de baja su fila): la
        -- clave única deja crear una sola fila viva; si otro puesto la está creando, esta
        -- inserción espera su fila y la toma.
        INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote,
                              Id_Serie, Stock, Estado, Id_Stock)
        VALUES (IdArt, IdEnt, IdDeposito, IdDespacho, IdLote, IdSerie, 0, 20, 0)
        ON DUPLICATE KEY UPDATE Estado = 20;
      END IF;
    END IF;
    -- La fila activa anterior se retira y deja su saldo (la asignación guarda el valor que la fila
    -- ya tenía) en una sola sentencia; sin fila nombrada (NULL o 0) no hay ninguna. Sin alias:
    -- bajo LOCK TABLES quien llama bloquea Stock por su nombre.
    UPDATE Stock SET Activo = FALSE, Stock = (@cvtStkAntMov := Stock)
     WHERE Id_Stock = NULLIF(vActiva, 0) AND Activo = TRUE;
    IF ROW_COUNT() = 0 THEN
      -- Sin fila nombrada, o nombrada pero ya no activa (clave nueva, o escrita a mano): la más
      -- nueva activa de la clave, o ninguna (saldo anterior 0).
      UPDATE Stock SET Activo = FALSE, Stock = (@cvtStkAntMov := Stock)
       WHERE Id_Articulo = IdArt AND Id_Entidad = IdEnt AND Id_Deposito = IdDeposito
         AND Id_Despacho = IdDespacho AND Id_Lote = IdLote AND Id_Serie = IdSerie
         AND Activo = TRUE
       ORDER BY Id_Stock DESC LIMIT 1;
      IF ROW_COUNT() = 0 THEN
        SET @cvtStkAntMov = 0;
      END IF;
    END IF;
    INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, Id_Despacho, Id_Lote,
                       Id_Serie, FechaHora, CodArt, StkAnt, StkComp, Stock, Activo)
    VALUES (IdEnt, IdArt, IdDeposito, IdComp, IdDespacho, IdLote, IdSerie,
            CURRENT_TIMESTAMP, vCod, @cvtStkAntMov, StockComp, @cvtStkAntMov + StockComp, TRUE);
    IF IFNULL(vResto, '') = '' THEN
      LEAVE movimiento;
    END IF;
  END LOOP movimiento;
END cuerpo$$

DROP PROCEDURE IF EXISTS InsertStock$$
CREATE PROCEDURE InsertStock(IN IdArt BIGINT, IN IdEnt BIGINT, IN IdDeposito MEDIUMINT,
                             IN IdDespacho BIGINT, IN IdLote BIGINT, IN IdSerie BIGINT,
                             IN IdComp BIGINT, IN StockComp DECIMAL(20,9))
  MODIFIES SQL DATA
BEGIN
  -- Dentro de una transacción (o sin autocommit, como bajo LOCK TABLES) el movimiento es parte
  -- de ella. Si no, es una transacción propia: el diario nunca queda con la fila anterior
  -- desactivada y sin la nueva. Un abrazo mortal o una espera vencida se reintentan.
  -- Confirma en el servidor: un movimiento suelto es una sola ida y vuelta; la unidad del cliente
  -- agrega tres (autocommit, COMMIT, autocommit): 1614 movimientos/s contra 2512/s así, 0,24 y
  -- 0,37 de los inserts sueltos de las mismas filas (bench stock_movements, una conexión).
  -- En su transacción propia el camino de siempre (fila de saldo que nombra una fila del diario,
  -- artículo con código, cantidad) es una sola sentencia, la de InsertStockMov: un UPDATE de la
  -- fila de saldo cuyo disparador retira la fila activa y escribe la nueva, confirmado por el
  -- autocommit, sin START TRANSACTION, lectura aparte ni COMMIT: 0,41 a 0,44 de los inserts
  -- sueltos de las mismas filas con una conexión y 0,35 a 0,41 con ocho, contra 0,34 a 0,37 y
  -- 0,32 a 0,37 tomando la fila con SELECT ... FOR UPDATE (bench stock_movements, tres rondas
  -- alternadas). Si no toca ninguna fila, nada cambió y el movimiento entero lo hace
  -- InsertStockMov en una transacción, que resuelve los demás casos y sus mensajes.
  DECLARE vIntentos INT DEFAULT 0;
  IF @@in_transaction OR NOT @@autocommit THEN
    CALL InsertStockMov(IdArt, IdEnt, IdDeposito, IdDespacho, IdLote, IdSerie, IdComp, StockComp,
                        NULL);
  ELSE
    intento: LOOP
      SET vIntentos = vIntentos + 1;
      BEGIN
        DECLARE EXIT HANDLER FOR 1213, 1205
        BEGIN
          ROLLBACK;
          IF vIntentos >= 5 THEN
            RESIGNAL;
          END IF;
        END;
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          ROLLBACK;
          RESIGNAL;
        END;
        -- Sin bloqueos de huecos: los movimientos de claves vecinas no se traban entre sí (la
        -- fila de saldo de la clave ya ordena los de la misma clave).
        SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
        -- Una clave con algún NULL no encuentra fila (va por InsertStockMov, que los lleva a 0).
        UPDATE StockInx SET Id_Stock = -1
         WHERE Id_Articulo = IdArt AND Id_Entidad = IdEnt AND Id_Deposito = IdDeposito
           AND Id_Despacho = IdDespacho AND Id_Lote = IdLote AND Id_Serie = IdSerie AND Viva = 1
           AND Id_Stock > 0
           AND (@cvtStkCod := (SELECT LEFT(A.Codigo, 20) FROM Articulos AS A
                                WHERE A.Id_Articulo = IdArt)) IS NOT NULL
           AND (@cvtStkCant := StockComp) IS NOT NULL
           AND (@cvtStkComp := IFNULL(IdComp, 0)) IS NOT NULL;
        IF ROW_COUNT() = 0 THEN
          SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
          START TRANSACTION;
          CALL InsertStockMov(IdArt, IdEnt, IdDeposito, IdDespacho, IdLote, IdSerie, IdComp,
                              StockComp, NULL);
          COMMIT;
        END IF;
        LEAVE intento;
      END;
    END LOOP intento;
  END IF;
END$$

DROP PROCEDURE IF EXISTS InsertStockComprobante$$
CREATE PROCEDURE InsertStockComprobante(IN IdEnt BIGINT, IN IdComp BIGINT, IN Movs TEXT)
  MODIFIES SQL DATA
BEGIN
  -- Los movimientos de un comprobante en una sola llamada, cada uno como lo hace InsertStock:
  -- Movs trae uno por renglón, 'artículo,depósito,despacho,lote,cantidad', separados por ';', en
  -- el orden en que se toman las filas de saldo de sus claves (quien llama los ordena por
  -- artículo, depósito, despacho y lote, así dos comprobantes con las mismas claves se esperan y
  -- no se traban). Todos juntos o ninguno: dentro de una transacción (o sin autocommit, como bajo
  -- LOCK TABLES) son parte de ella; si no, van en una transacción propia, como la de InsertStock.
  -- InsertStock no comparte este envoltorio: con el texto de argumento y una llamada anidada más,
  -- un movimiento suelto costaba un 8 % más de tiempo del servidor.
  -- Confirma en el servidor: los movimientos de un comprobante fuera de una unidad son una sola
  -- ida y vuelta; la unidad del cliente agrega tres: 4432 movimientos/s así contra 3943/s, 0,54 y
  -- 0,39 de los inserts sueltos de las mismas filas; con ocho conexiones 0,50 y 0,33 (bench
  -- stock_movements, comprobantes de cuatro renglones, medianas de tres rondas alternadas).
  DECLARE vIntentos INT DEFAULT 0;
  IF @@in_transaction OR NOT @@autocommit THEN
    CALL InsertStockMov(NULL, IdEnt, NULL, NULL, NULL, 0, IdComp, NULL, IFNULL(Movs, ''));
  ELSE
    intento: LOOP
      SET vIntentos = vIntentos + 1;
      BEGIN
        DECLARE EXIT HANDLER FOR 1213, 1205
        BEGIN
          ROLLBACK;
          IF vIntentos >= 5 THEN
            RESIGNAL;
          END IF;
        END;
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          ROLLBACK;
          RESIGNAL;
        END;
        SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
        START TRANSACTION;
        CALL InsertStockMov(NULL, IdEnt, NULL, NULL, NULL, 0, IdComp, NULL, IFNULL(Movs, ''));
        COMMIT;
        LEAVE intento;
      END;
    END LOOP intento;
  END IF;
END$$

-- La confirmación de producción mueve su stock en su propia llamada (ConfirmarArticuloProduccion,
-- en el script de producción): una base anterior pierde acá la rutina que usaba.
DROP PROCEDURE IF EXISTS InsertStockAlFinal$$

DELIMITER ;
