({
 "status": 0,
 "message": "ok",
 "total": 5,
 "results": [
  {
   "name": "岚渠第一人民医院",
   "uid": "p108001",
   "address": "岚渠市东城区庆春路60号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055001",
   "hotline": "0571-87055001",
   "location": {
    "lat": 30.2593,
    "lng": 120.1803
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108001_1.jpg",
     "desc": "急诊二十四小时"
    }
   ]
  },
  {
   "name": "湖滨邮政局",
   "uid": "p108002",
   "address": "岚渠市湖滨区湖滨路20号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055002",
   "hotline": "0571-87055002",
   "location": {
    "lat": 30.2563,
    "lng": 120.1598
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108002_1.jpg",
     "desc": "明信片与邮寄"
    }
   ]
  },
  {
   "name": "岚渠游客服务中心",
   "uid": "p108003",
   "address": "岚渠市湖滨区环湖北路3号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055003",
   "hotline": "0571-87055003",
   "location": {
    "lat": 30.2468,
    "lng": 120.1431
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108003_1.jpg",
     "desc": "咨询 · 寄存 · 租车"
    }
   ]
  },
  {
   "name": "渠江便民超市",
   "uid": "p108004",
   "address": "岚渠市渠江区古镇路12号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055004",
   "hotline": "0571-87055004",
   "location": {
    "lat": 30.2052,
    "lng": 120.1662
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108004_1.jpg",
     "desc": "营业到晚上十点"
    }
   ]
  },
  {
   "name": "岚山游客中心",
   "uid": "p108005",
   "address": "岚渠市岚山区岚山路190号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055005",
   "hotline": "0571-87055005",
   "location": {
    "lat": 30.2479,
    "lng": 120.1043
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108005_1.jpg",
     "desc": "登山地图与租借"
    }
   ]
  }
 ]
})